/*
 * Boots two sets of the persistent services, checks that one of each is left, then changes scene
 * and checks that the survivors and their audio sources came along.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.hpp"

using namespace engine;

namespace {
class ServicesLifetimeTest : public ServicesFixture {};
}  // namespace

TEST_F(ServicesLifetimeTest, ASecondSetOfServicesRemovesItselfAndTheFirstSurvivesSceneChanges) {
    Boot(2);
    E().StepFrames(3, dt);
    EXPECT_EQ(FindObjectsOfType<MusicController>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AdsManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AnalyticsManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<NotificationManager>().size(), 1u);
    EXPECT_EQ(MobileAds::Count("sdk", "initialize"), 1) << "the copy does not start the SDK again";
    EXPECT_EQ(Ads().deviceIds.size(), 1u);

    // The address is kept across the load, so the check below asks for the very same controller;
    // one destroyed and built anew by the next scene would not count as surviving.
    MusicController* music = MusicController::Instance.get();
    SceneManager::LoadScene(1);
    E().StepFrames(3, dt);
    EXPECT_EQ(MusicController::Instance.get(), music);
    EXPECT_TRUE(AdsManager::instance);
    EXPECT_TRUE(AnalyticsManager::Instance);
    EXPECT_TRUE(NotificationManager::Instance);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GarageScene");
    EXPECT_EQ(FindObjectsOfType<AudioSource>().size(), 33u) << "the sources came along";
}
