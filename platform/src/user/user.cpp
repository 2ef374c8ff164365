// Bringing the window manager up and clearing it between tests.
#include "backend/backend.h"
#include "backend/headless/script.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

void ResetAll()
{
    DestroyAllSilently();
    ResetMessages();
    ResetTimers();
    ResetInput();
    ResetMenus();
    ResetMessageBoxes();
}

void Init()
{
    Desktop();
    script::LoadFromEnvironment();
}

const bool userRegistered = (RegisterResetHook(ResetAll), RegisterInitHook(Init), true);

}  // namespace

}  // namespace plat::user
