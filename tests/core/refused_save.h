// Every refused save: an error naming the file and the reason; the tests then check that the
// old bytes are intact and nothing is left behind.
#pragma once

#include "patch_list.h"
#include "temp_folder.h"

#include <stdexcept>
#include <string>

#include <gmock/gmock.h>

class RefusedSave : public InTempFolder {
protected:
    void expectRefused(const std::string& reason) {
        try {
            modactivation::writePatchList({"new.bfs", "BOOMmod.bfs"});
            FAIL() << "the save was not refused";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("Cannot save file \"patch\": "));
            EXPECT_THAT(error.what(), ::testing::HasSubstr(reason));
        }
    }
};
