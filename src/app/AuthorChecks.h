#pragma once
// The checks `wordchat check-content` runs for authors beyond the content
// itself (emoji names, the emoji font, the board's width), and --watch.

#include <iosfwd>
#include <string>

namespace App {

// The most letters one row of cells can hold while its cells stay at least
// the legible size on the board.
int MaxLegibleRowLetters();
// Checks the content once and prints a summary line (and with table, the
// content as a table first); exit code 1 on errors.
int CheckContentForAuthors(const std::string& contentDir, std::ostream& out, bool table = false);
// Checks again whenever a file under contentDir changes, until interrupted.
int WatchContent(const std::string& contentDir, std::ostream& out);

}  // namespace App
