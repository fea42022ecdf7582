#pragma once
// One problem found in a content folder, printed as
// "FILE:LINE:COL: error: PATH: message" (or "warning:"), the form editors
// jump to. Warnings never stop the game.

#include <string>
#include <string_view>
#include <vector>

enum class ProblemSeverity { Warning, Error };

struct ContentProblem {
    ProblemSeverity severity = ProblemSeverity::Error;
    std::string file;  // the file as opened, e.g. "assets/content/conversations/dad.json"
    std::string
        path;  // inside its JSON, e.g. "_messages[1].message[0].Type"; "(top)" for the whole file
    std::string message;  // what is wrong, without the severity
    // Where the value at fault starts, from 1; 0 until the problem is located.
    int line = 0;
    int column = 0;
};

// "FILE:LINE:COL: error: PATH: MESSAGE" (or "warning: "); an unlocated
// problem reads as line 1, column 1.
std::string FormatProblem(const ContentProblem& problem);
bool HasErrors(const std::vector<ContentProblem>& problems);

// "; did you mean `NAME`?" for the candidate nearest to wrong (ignoring
// case, a few edits away at most), or "" when none is near.
std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& candidates);
