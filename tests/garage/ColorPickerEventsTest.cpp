/*
 * Checks where ColorPickerEvents takes a colour from and where it puts it. Each test builds a
 * picker object with MakePicker, sets a colour with Pick on the picker component, calls one of the
 * PUBLIC_SetColor functions and reads the colour back from the target. Targets are images, texts,
 * named fields of a component, materials and tagged objects.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.hpp"
#include "garage/ColorPickerEvents.hpp"
#include "tests/garage/GarageFixture.hpp"

using engine::Color;
using engine::GameObject;

namespace {

// A picker object as the scene would make it: the flat picker, the VR picker when asked, and the
// bridge set to read one of them.
ColorPickerEvents* MakePicker(bool vr, bool flat = true) {
    // The pickers are added and VR is set on a template, and only then is it instantiated, so the
    // copy is complete from the moment it is created.
    GameObject* t = GameObject::CreateTemplate("Picker");
    if (flat) t->AddComponent<engine::ColorPicker>();
    if (vr) t->AddComponent<engine::VRColorPicker>();
    t->AddComponent<ColorPickerEvents>()->VR = vr;
    return engine::Instantiate(t)->GetComponent<ColorPickerEvents>();
}

engine::Color Paint(CarCustomize& car) { return car.BodyRenderer->sharedMaterials[car.BodyOrder]->color(); }

}  // namespace

using ColorPickerEventsTest = GarageFixture;

// The two pickers hold different colours, so the colour of a target tells which one was read:
// green for the flat picker, red for the VR one.
TEST_F(ColorPickerEventsTest, TheGarageReadsTheFlatPickerEvenWhenSetToVR) {
    Boot();
    ColorPickerEvents* events = MakePicker(true);
    events->GetComponent<engine::ColorPicker>()->Pick(Color::green());
    events->GetComponent<engine::VRColorPicker>()->Pick(Color::red());
    auto* swatch = GameObject::Create("Swatch")->AddComponent<engine::Image>();
    auto* label = GameObject::Create("Label")->AddComponent<engine::Text>();

    events->PUBLIC_SetColor(swatch);
    events->PUBLIC_SetColor(label);
    EXPECT_EQ(swatch->color, Color::green());
    EXPECT_EQ(Paint(Shown()), Color::green()) << "the paint preview takes the flat picker's colour";
    EXPECT_EQ(label->color, Color::red()) << "a text takes the VR picker's";

    // Without a flat picker the garage operations log and do nothing.
    engine::LogCapture log;
    // This object has no flat picker, so the swatch has to keep the green it got above.
    ColorPickerEvents* vrOnly = MakePicker(true, false);
    vrOnly->PUBLIC_SetColorGlass(swatch);
    EXPECT_EQ(log.Count("no colour picker"), 1);
    EXPECT_EQ(swatch->color, Color::green());

    // Created without the picker it reads: one error line.
    log.Clear();
    // The error comes from creating the object, so the returned component is not used.
    MakePicker(false, false);
    EXPECT_EQ(log.Count("must sit on an object with the colour picker"), 1);
}

TEST_F(ColorPickerEventsTest, ANamedFieldTakesTheColourOnlyWhenItIsAColour) {
    Boot();
    ColorPickerEvents* events = MakePicker(false);
    const Color picked{0.2f, 0.4f, 0.6f, 0.5f};
    events->GetComponent<engine::ColorPicker>()->Pick(picked);
    CarCustomize& car = Shown();
    const int price = car.CarPrice;

    // The call with a string only names the field; the next one, with the component, writes the
    // colour into it. The form with two arguments does both at once.
    events->PUBLIC_SetColor_Mono("TintColor");
    events->PUBLIC_SetColor_Mono(&car);
    EXPECT_EQ(car.TintColor, picked) << "alpha included";
    events->PUBLIC_SetColor_Mono(&car, "CarPrice");
    EXPECT_EQ(car.CarPrice, price) << "an int is left alone";
    const Color rim = car.RimColor;
    events->PUBLIC_SetColor_Mono(&car, "NoSuchField");
    events->PUBLIC_SetColor_Mono(car.BodyRenderer.get(), "RimColor");  // a component without named fields
    EXPECT_EQ(car.RimColor, rim);
}

TEST_F(ColorPickerEventsTest, TaggedObjectsGetOwnMaterialCopies) {
    Boot();
    ColorPickerEvents* events = MakePicker(false);
    events->GetComponent<engine::ColorPicker>()->Pick(Color::blue());
    events->PUBLIC_SetColor_FindObjectsByTag("NoSuchTag");  // nothing to do

    // One material on two objects: colouring by tag must give A a copy and leave this one white,
    // while passing the material itself colours it in place, which turns Plain blue.
    auto shared = engine::MakeMaterial("Shared", Color::white());
    GameObject* a = GameObject::Create("A");
    a->tag = "Lamp";
    a->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    GameObject* plain = GameObject::Create("Plain");
    plain->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    // Has the tag but nothing to colour, so the search must pass over it.
    GameObject::Create("NoRenderer")->tag = "Lamp";

    events->PUBLIC_SetColor_FindObjectsByTag("Lamp");
    EXPECT_EQ(a->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color(), Color::blue());
    EXPECT_EQ(shared->color(), Color::white()) << "the shared material stays";
    events->PUBLIC_SetColor(shared);
    EXPECT_EQ(plain->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color(), Color::blue());
}
