// Anchors the services library while it has no other source.
namespace pellimor::services {
int libraryAnchor = 0;
}
