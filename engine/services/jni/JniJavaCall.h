#pragma once
// JniJavaCall is the Java-call facility over a real Java VM: the backend used on Android and by
// the bridge test against a desktop JVM. It is built only where jni.h exists (library
// engine_jni).
#include <jni.h>

#include "engine/services/JavaCall.h"

namespace eng {

class JniJavaCall : public JavaCall {
public:
    // The VM must outlive this object and every thread that used it. Calls may come from any
    // thread; a thread the VM does not know yet is attached on its first look-up and detached
    // when it ends.
    explicit JniJavaCall(JavaVM* vm);

    // Finds the class and its static method. A class or method that cannot be found leaves no
    // exception pending: the failure is logged and false returned. On success `out` holds the
    // environment, a local reference to the class and the method id until release().
    bool lookUp(const std::string& classPath, const std::string& method, const std::string& signature,
                JavaMethod& out) override;
    // A Java exception thrown by the method is logged and cleared; the caller carries on.
    void callVoid(JavaMethod& m) override;
    void callVoidLong(JavaMethod& m, int64_t arg) override;
    float callFloat(JavaMethod& m) override; // 0 when the method threw
    void release(JavaMethod& m) override;    // deletes the local class reference

    // The environment of the calling thread, attaching it when needed; null when the VM
    // refuses.
    JNIEnv* environment();

private:
    JavaVM* vm_;
};

} // namespace eng
