/*
 * Looks the catalogue up on first use and keeps it; a failed lookup is repeated on the next call.
 */
#include "online/AllowedCarOnline.hpp"

#include "engine/resources/Resources.hpp"

AllowedCarOnline* AllowedCarOnline::Instance() {
    if (!instance) instance = engine::Assets::Get<AllowedCarOnline>(kResourceName);
    return instance.get();
}
