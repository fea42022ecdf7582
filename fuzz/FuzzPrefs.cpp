// prefs.json as found on disk. Properties: a file that loads is kept as it
// is (never rewritten on load) and every value survives a write and a
// reload exactly; a file that does not load is moved aside whole, never
// overwritten; log lines stay short.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> Values(const Engine::Prefs& prefs) {
    std::map<std::string, std::string> values;
    for (const std::string& key : prefs.Keys()) values[key] = prefs.GetString(key);
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Fuzz::EmptyScratch();
    const std::string path = Fuzz::ScratchDir() + "/prefs.json";
    Fuzz::WriteFile(path, bytes);
    Engine::LogCapture log;

    Engine::Prefs prefs(path);
    const bool loaded = Engine::PathExists(path);
    if (loaded) {
        Fuzz::Check(Contents(path) == bytes, "loading changed a file that loaded");
        const auto before = Values(prefs);
        Fuzz::Check(prefs.SetString("fuzz", "x"), "a loaded store could not be written");
        const auto after = Values(Engine::Prefs(path));
        auto expected = before;
        expected["fuzz"] = "x";
        Fuzz::Check(after == expected, "a value changed in a write and reload");
    } else {
        Fuzz::Check(prefs.Keys().empty(), "a refused file left values");
        bool keptAside = false;
        for (const std::string& name : Engine::ListFiles(Fuzz::ScratchDir(), ""))
            keptAside = keptAside || (name.starts_with("prefs.json.corrupt-") &&
                                      Contents(Fuzz::ScratchDir() + "/" + name) == bytes);
        Fuzz::Check(keptAside, "a refused file was not kept whole");
    }
    Fuzz::CheckLogLines(log);
    return 0;
}
