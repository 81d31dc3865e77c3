// For scripts/screenshot.sh and the launch tests only: pictures of the window taken
// on the application's own request, from its environment.
#pragma once

namespace tonvale {

class AppDelegate;

// TONVALE_SCREENSHOT names a PNG to write and TONVALE_SCREENSHOT_FILES files
// (separated by ':') to add after those of the command line. The window is grabbed
// once every intake of the launch has ended, the listed files are named on the
// standard output, one a line, and the application quits; with
// TONVALE_SCREENSHOT_RUN the listed files are saved into that folder and the pictures
// are taken of the run instead. `launchIntakes` is how many intakes the launch has
// started itself. Does nothing without TONVALE_SCREENSHOT.
void takeScreenshotWhenAsked(AppDelegate &delegate, int launchIntakes);

} // namespace tonvale
