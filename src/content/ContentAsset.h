#pragma once
// Base of every authored content record that lives in its own file: it knows
// its id (the file's path under the content folder, without ".json").

#include <string>
#include <utility>

#include "engine/core/Object.h"

class ContentAsset : public Engine::Object {
public:
    const std::string& Id() const { return _id; }
    virtual void SetId(std::string id) { _id = std::move(id); }

private:
    std::string _id;
};
