// The browser page: plays, keeping its progress in the folder web/page.js
// mounts from IndexedDB.
#include "src/app/App.h"

int main() {
    App::Options options;
    options.dataDir = "/data";
    return App::RunPlay(options);
}
