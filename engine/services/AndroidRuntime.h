#pragma once
// The Android runtime as the game asks it: the API level and the notification
// permission. Off a phone it answers "not Android".
#include <string>

namespace Engine::Services {

class AndroidRuntime {
public:
    virtual ~AndroidRuntime() = default;
    virtual bool IsAndroid() const = 0;
    virtual int ApiLevel() const = 0;  // 0 when not Android
    virtual bool HasNotificationPermission() const = 0;
    virtual void RequestNotificationPermission(int requestCode) = 0;
};

class NotAndroid : public AndroidRuntime {
public:
    bool IsAndroid() const override { return false; }
    int ApiLevel() const override { return 0; }
    bool HasNotificationPermission() const override { return false; }
    void RequestNotificationPermission(int) override {}
};

}  // namespace Engine::Services
