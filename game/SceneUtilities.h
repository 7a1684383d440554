#pragma once

#include "core/Component.h"
#include "math/Math.h"

namespace hunt {

// The loading scene's hand-over: opens the menu two seconds of game time after it starts.
class Load : public engine::Component {
 public:
  void call();

 protected:
  void onStart() override;
};

// A second, slower hand-over to the menu: three seconds after it starts.
class AAA : public engine::Component {
 public:
  void Up();

 protected:
  void onStart() override;
};

// Keeps its object alive across scene loads.
class DontDestroy : public engine::Component {
 protected:
  void onStart() override;
};

// No behaviour; scenes carry it under this name.
class DontDestory : public engine::Component {};

// Pins its object to the world position it has when the component starts.
class UpdatePos : public engine::Component {
 public:
  engine::Vec3 pos{0.0f, 0.0f, 0.0f};  // world units

 protected:
  void onStart() override;
  void onUpdate() override;
};

}  // namespace hunt
