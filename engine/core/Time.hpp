#pragma once
// The engine clock. The engine writes these once per frame and per fixed step; the game reads them
// and may set `timeScale` (0 pauses game time: scaled waits and fixed steps stand still).

namespace engine {

struct Time {
    static inline float deltaTime = 0.f;             ///< scaled seconds of this frame (fixed step inside FixedUpdate)
    static inline float unscaledDeltaTime = 0.f;     ///< real seconds of this frame
    static inline float fixedDeltaTime = 0.02f;      ///< seconds of one physics step
    static inline float timeScale = 1.f;             ///< 0 stops game time
    static inline float time = 0.f;                  ///< scaled seconds since start
    static inline float fixedTime = 0.f;             ///< scaled seconds of the last fixed step
    static inline float unscaledTime = 0.f;          ///< real seconds since start, per frame
    static inline float realtimeSinceStartup = 0.f;  ///< real seconds since start
    static inline int frameCount = 0;                ///< frames stepped since start
    static inline bool inFixedTimeStep = false;      ///< true while FixedUpdate and physics run

    /// Back to a cold start (the engine does this when it starts).
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.f;
        fixedDeltaTime = 0.02f;
        timeScale = 1.f;
        time = fixedTime = unscaledTime = realtimeSinceStartup = 0.f;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace engine
