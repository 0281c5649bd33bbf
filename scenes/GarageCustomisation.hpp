#pragma once
// The garage's customisation panels: the bar that opens them and what each panel holds.
#include "garage/GarageUI.hpp"

namespace scenes {

/// Fills the customisation bar and the wheel, paint, plate, spoiler and tint panels of the garage
/// (its Canvases 1 to 5, made by the garage scene), with their counters, colour pickers and plate input.
void BuildCustomisationPanels(GarageUI& g);

}  // namespace scenes
