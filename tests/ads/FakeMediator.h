#pragma once

#include <string>

#include "ads/ZarnelAdmob.h"
#include "feedback/BubbleInfoUGUI.h"
#include "tests/core/TestWorld.h"

namespace hunt::test {

// Records what reaches the mediator and, like a careless network, calls back as often as told.
class FakeMediator : public ZarnelAdmob {
 public:
  int interstitials = 0;
  float lastDelay = -1.0f;
  bool lastForce = false;
  bool lastActionEmpty = false;
  CallbackFunc lastAction;
  OnCloseAdCallback lastReward;
  int actionCalls = 1;  // how often each action is called at once
  int rewardCalls = 1;
  bool videoReady = true;
  int checks = 0;
  int bannersShown = 0;
  int bannersHidden = 0;

  void ShowInterstitial(float time, CallbackFunc action, bool bForce) override {
    ++interstitials;
    lastDelay = time;
    lastForce = bForce;
    lastActionEmpty = !action;
    lastAction = action;
    for (int i = 0; i < actionCalls && action; ++i) action();
  }
  bool ShowRewardVideoIfReady(OnCloseAdCallback closeCallback) override {
    if (!videoReady) return false;
    lastReward = closeCallback;
    for (int i = 0; i < rewardCalls && closeCallback; ++i) closeCallback(true);
    return true;
  }
  bool IsRewardVideoReady() const override { return videoReady; }
  bool CheckRewardVideoReady() override {
    ++checks;
    return videoReady;
  }
  void ShowBanner() override { ++bannersShown; }
  void HideBanner() override { ++bannersHidden; }
};

// A world with a started mediator of type M.
template <class M = FakeMediator>
struct MediatorWorld {
  engine::test::TestWorld t;
  M& mediator = t.world->createObject("ads").addComponent<M>();
  MediatorWorld() { t.frames(1); }
};

}  // namespace hunt::test
