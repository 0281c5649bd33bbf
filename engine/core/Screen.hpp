#pragma once
// The device screen: settings the game may ask of it. Nothing is drawn headless; the values are
// kept so that a person or a test can see what the game asked for.

namespace engine {

/// Values of Screen::sleepTimeout besides a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;     ///< the screen never dims
    static constexpr int SystemSetting = -2;  ///< the device's own setting
};

struct Screen {
    /// Seconds of no input before the screen dims, or a SleepTimeout value.
    static inline int sleepTimeout = SleepTimeout::SystemSetting;
    /// The screen in pixels, landscape, as a phone's would be; touches are given in these pixels.
    static inline int width = 1920;
    static inline int height = 1080;
};

}  // namespace engine
