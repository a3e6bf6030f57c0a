#pragma once
// The server tests' name for the one temporary directory of the tests.

#include "platform/engine/testing/temp_dir.h"

namespace pallix::server {

using TestDir = platform::testing::TempDir;

}  // namespace pallix::server
