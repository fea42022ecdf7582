#pragma once
// One problem found in a content folder, printed as "FILE: PATH: message"
// where the message starts with its severity. Warnings never stop the game.

#include <string>
#include <vector>

enum class ProblemSeverity { Warning, Error };

struct ContentProblem {
    ProblemSeverity severity = ProblemSeverity::Error;
    std::string file;  // the file as opened, e.g. "assets/content/conversations/dad.json"
    std::string
        path;  // inside its JSON, e.g. "_messages[1].message[0].Type"; "(top)" for the whole file
    std::string message;  // what is wrong, without the severity
};

// "FILE: PATH: error: MESSAGE" (or "warning: ").
std::string FormatProblem(const ContentProblem& problem);
bool HasErrors(const std::vector<ContentProblem>& problems);
