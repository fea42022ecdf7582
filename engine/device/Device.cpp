/*
 * Static Device calls go to one process-wide services object, which starts as a DesktopDevice and
 * can be swapped at run time; the pointer alone is read from Input. The desktop identifier is
 * resolved on first request: a plausible stored one is reused, otherwise a random one is made and
 * saved, and the result is cached until the data directory changes.
 */
#include "engine/device/Device.h"

#include <cctype>
#include <random>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/storage/Json.h"

namespace Engine {

namespace {
std::unique_ptr<IDeviceServices>& Current() {
    static std::unique_ptr<IDeviceServices> services = std::make_unique<DesktopDevice>();
    return services;
}

std::string RandomId() {
    std::random_device entropy;
    static const char* const kHex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        std::uint32_t bits = entropy();
        // Each 32-bit draw gives eight digits, lowest nibble first: 0x1234ABCD becomes "dcba4321".
        for (int k = 0; k < 8; ++k, bits >>= 4) id.push_back(kHex[bits & 0xF]);
    }
    return id;
}

// A stored identifier is one line of printable ASCII.
bool Plausible(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    for (char c : id) {
        if (!std::isgraph(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string Trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}
}  // namespace

std::string LoadOrCreateDeviceId(const std::string& dataDirectory) {
    if (dataDirectory.empty()) return RandomId();
    const std::string path = dataDirectory + "/device_id";
    // A kill mid-write leaves its temporary copy, as with the prefs.
    RemoveStaleTempFiles(path);
    std::string text, error;
    if (PathExists(path) && ReadTextFile(path, text, error)) {
        // The file is written with a trailing newline, which Plausible would reject, so trimming
        // comes first.
        std::string id = Trim(text);
        if (Plausible(id)) return id;
    }
    std::string id = RandomId();
    if (!WriteTextFileAtomic(path, id + "\n", error))
        Log::Error("cannot save the device identifier: " + error);
    // Returned even when the save failed; DesktopDevice then keeps it in memory.
    return id;
}

void DesktopDevice::Vibrate() {
    ++_vibrations;
    onVibrate.Raise();
}

void DesktopDevice::SetDataDirectory(std::string directory) {
    // Setting the same directory again must not drop an identifier that may exist only in memory.
    if (directory != _dataDirectory) _deviceId.clear();
    _dataDirectory = std::move(directory);
}

std::string DesktopDevice::DeviceId() {
    if (_deviceId.empty()) _deviceId = LoadOrCreateDeviceId(_dataDirectory);
    return _deviceId;
}

void Device::Vibrate() {
    Services().Vibrate();
}
std::string Device::DeviceId() {
    return Services().DeviceId();
}
Vec2 Device::ScreenSize() {
    return Services().ScreenSize();
}
void Device::SetScreenSize(Vec2 pixels) {
    Services().SetScreenSize(pixels);
}
Vec2 Device::PointerPosition() {
    return Input::PointerPosition();
}

IDeviceServices& Device::Services() {
    // The reference dangles once SetServices replaces the object, so fetch it anew instead of
    // storing it.
    return *Current();
}

void Device::SetServices(std::unique_ptr<IDeviceServices> services) {
    Current() = services ? std::move(services) : std::make_unique<DesktopDevice>();
}

DesktopDevice* Device::Desktop() {
    return dynamic_cast<DesktopDevice*>(Current().get());
}

}  // namespace Engine
