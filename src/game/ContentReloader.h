#pragma once
// ContentReloader: `play --watch`. Looks at the content folder a few times a
// second; when a file changed it loads the folder again and, if the new
// content is free of errors, builds the current message again from it in
// place. Broken content is logged and the last good content kept.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class ContentSet;

namespace App {

// Path and modification time of every file below dir.
using FolderSnapshot = std::map<std::string, std::filesystem::file_time_type>;
FolderSnapshot SnapshotFolder(const std::string& dir);

class ContentReloader : public Engine::Component {
public:
    std::string dir;
    float interval = 0.25f;  // seconds between looks, unscaled

    // Loads the folder now and applies it when it has no errors; false (the
    // problems logged) when it kept the content it had.
    bool Reload();
    int Reloads() const { return _reloads; }

protected:
    void Start() override;
    void Update() override;

private:
    // Every good set stays alive: bubbles and records built from an older
    // one may still point into it.
    std::vector<std::unique_ptr<ContentSet>> _loaded;
    FolderSnapshot _seen;
    float _wait = 0;
    int _reloads = 0;
};

}  // namespace App
