// One content file of the kind named by WORDCHAT_FUZZ_FILE, put in place of
// that file of a copy of tests/data/content_good (so its references can
// resolve and the checks run deep), loaded and checked as check-content
// does. Properties:
// no crash or sanitizer report; every problem names the file or the folder
// and stays short; loading the same folder twice reports the same problems.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/AssetStore.h"
#include "fuzz/FuzzSupport.h"
#include "src/content/ContentCheck.h"
#include "src/content/ContentLoader.h"
#include "src/content/ContentSet.h"

namespace {

std::vector<std::string> Problems(const std::string& dir) {
    Engine::AssetStore assets;
    ContentSet content;
    std::vector<ContentProblem> problems;
    LoadCheckedContent(dir, content, problems, assets);
    std::vector<std::string> lines;
    for (const ContentProblem& p : problems) lines.push_back(FormatProblem(p));
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string dir = [] {
        const std::string d = Fuzz::ScratchDir() + "/content";
        std::filesystem::copy(WORDCHAT_SOURCE_DIR "/tests/data/content_good", d,
                              std::filesystem::copy_options::recursive);
        return d;
    }();
    Fuzz::WriteFile(dir + "/" + WORDCHAT_FUZZ_FILE,
                    std::string(reinterpret_cast<const char*>(data), size));
    Engine::LogCapture log;
    const std::vector<std::string> first = Problems(dir);
    for (const std::string& line : first) {
        Fuzz::Check(line.starts_with(dir), "a problem names no file", line);
        Fuzz::Check(line.size() <= Fuzz::kMaxLogLine, "a problem grew with the input", line);
    }
    Fuzz::Check(Problems(dir) == first, "the same folder loaded differently");
    Fuzz::CheckLogLines(log);
    return 0;
}
