#include "mainwnd.h"

#include <gtest/gtest.h>

namespace {

}  // namespace
