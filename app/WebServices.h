#pragma once
// The device services of the web page, installed before the game starts: analytics lines to the browser's
// console and to the page's event buffer (never to a file: the data folder is the page's IndexedDB), and
// haptics through the browser's vibration where it has one. Web build only.
namespace pellimor::app {

void InstallWebServices();

}  // namespace pellimor::app
