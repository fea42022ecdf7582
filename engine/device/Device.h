#pragma once
// Device services the game asks of the machine it runs on: one short
// vibration, the device identifier, the screen size and the pointer. Device
// is the facade the game calls; the services behind it can be replaced
// (tests, or a platform with real vibration).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {

class IDeviceServices {
public:
    virtual ~IDeviceServices() = default;
    // One short default vibration.
    virtual void Vibrate() = 0;
    // Made once per installation and kept; never logged.
    virtual std::string DeviceId() = 0;
    // Pixels of the screen (the window's drawable area, or the headless size).
    virtual Vec2 ScreenSize() const = 0;
    virtual void SetScreenSize(Vec2 pixels) = 0;
};

// The desktop: no vibrator, so a vibration is counted and announced (the
// window may shake or flash for it); the identifier is the file DIR/device_id.
class DesktopDevice final : public IDeviceServices {
public:
    void Vibrate() override;
    std::string DeviceId() override;
    Vec2 ScreenSize() const override { return _screenSize; }
    void SetScreenSize(Vec2 pixels) override { _screenSize = pixels; }

    // Where device_id lives; empty keeps the identifier in memory for this run.
    void SetDataDirectory(std::string directory);
    int VibrationCount() const { return _vibrations; }
    Event<> onVibrate;

private:
    std::string _dataDirectory;
    std::string _deviceId;
    Vec2 _screenSize{540, 960};
    int _vibrations = 0;
};

class Device {
public:
    static void Vibrate();
    static std::string DeviceId();
    static Vec2 ScreenSize();
    static void SetScreenSize(Vec2 pixels);
    // The primary pointer in screen pixels, y up (as Input reads it).
    static Vec2 PointerPosition();

    // The services in use: a DesktopDevice until replaced; nullptr goes
    // back to a fresh DesktopDevice.
    static IDeviceServices& Services();
    static void SetServices(std::unique_ptr<IDeviceServices> services);
    // The DesktopDevice in use, or none when it was replaced.
    static DesktopDevice* Desktop();
};

// Reads DIR/device_id, or makes a new random identifier (32 hex digits, from
// the system's entropy, not the game's seeded generator) and writes it there.
// A file that cannot be written is reported once, without the identifier.
std::string LoadOrCreateDeviceId(const std::string& dataDirectory);

}  // namespace Engine
