// Anchors the game library while it has no other source.
namespace pellimor::game {
int libraryAnchor = 0;
}
