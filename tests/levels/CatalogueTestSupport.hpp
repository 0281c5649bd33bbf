#pragma once
// Shared set-up for the level tests: a fresh data folder for the preferences.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Application.hpp"
#include "tests/support/TestDataFolder.hpp"

class CatalogueFolderTest : public ::testing::Test {
protected:
    TestDataFolder data_{"qm-catalogue"};
    const std::filesystem::path dir_ = data_.path();
};
