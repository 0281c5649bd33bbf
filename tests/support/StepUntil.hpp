#pragma once
// Frames of 1/60 s until a condition holds, for tests whose other side is a socket: the network
// keeps the wall's time, so the guard against waiting for ever is the wall's too.
#include <chrono>
#include <thread>

#include "engine/core/Engine.hpp"

template <class F>
bool StepUntil(engine::Engine& e, F done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
        e.Step(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}
