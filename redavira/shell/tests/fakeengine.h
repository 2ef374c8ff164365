// An engine state with its ball and 22 players, for the camera and feed
// tests.
#pragma once

#include "brennic/brennic.h"

struct FakeEngine {
    GameEngineState s{};
    EngineBall ball{};
    EnginePlayer players[2][11]{};
    FakeEngine()
    {
        s.pBall = &ball;
        ball.nAnimation = 1;
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < 11; ++i) {
                players[t][i].nIndex = i;
                players[t][i].nTeam = t;
                s.pTeam[t][i] = &players[t][i];
            }
    }
    FakeEngine(const FakeEngine&) = delete;
    void Event(int type)
    {
        s.nEvents = 1;
        s.Events[0].nType = type;
    }
};
