/*
 * Calls static Java methods by name over JNI and turns thrown exceptions into log lines. lookUp
 * fills a JavaMethod with the environment, a local class reference and a method id; the call
 * functions work from those, and release gives the reference back. JNI environments and local
 * references belong to the thread that got them, so the look-up, calls and release of one
 * JavaMethod have to stay on one thread.
 */
#include "engine/services/jni/JniJavaCall.h"

#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {

// The text of a throwable's toString(), or a stand-in when even that fails. Called with no
// exception pending; leaves none pending.
std::string describe(JNIEnv* env, jthrowable thrown) {
    std::string text = "(no description)";
    jclass cls = env->GetObjectClass(thrown);
    jmethodID toString = cls ? env->GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto str = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck() && str) {
            if (const char* chars = env->GetStringUTFChars(str, nullptr)) {
                text = chars;
                env->ReleaseStringUTFChars(str, chars);
            }
        }
        if (str) env->DeleteLocalRef(str);
    }
    // Catches what any step above left pending, be it a failed method look-up, toString() or the
    // string copy.
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (cls) env->DeleteLocalRef(cls);
    return text;
}

// Clears a pending exception, logging what it was. True when there was one.
bool clearPending(JNIEnv* env, const char* during, const JavaMethod* m) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before describe() runs, because very few JNI functions may be called while an
    // exception is pending. The local reference in `thrown` keeps the object alive past the
    // clearing.
    env->ExceptionClear();
    std::string text = thrown ? describe(env, thrown) : "(unknown)";
    if (thrown) env->DeleteLocalRef(thrown);
    if (m) {
        logWarning("java call: %s %s.%s%s threw %s", during, m->className.c_str(), m->methodName.c_str(),
                   m->signature.c_str(), text.c_str());
    } else {
        logWarning("java call: %s threw %s", during, text.c_str());
    }
    return true;
}

JNIEnv* envOf(const JavaMethod& m) { return static_cast<JNIEnv*>(m.env); }
jclass classOf(const JavaMethod& m) { return static_cast<jclass>(m.classRef); }
jmethodID methodOf(const JavaMethod& m) { return static_cast<jmethodID>(m.methodId); }

bool callable(const JavaMethod& m) { return m.env && m.classRef && m.methodId; }

// A thread this backend attached to the VM leaves it again when it ends, so the VM never waits
// at its shutdown for a thread that is gone.
struct AttachedThread {
    // Stays null on a thread that was already attached, such as one started by Java; that thread
    // is not ours to detach.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

} // namespace

JniJavaCall::JniJavaCall(JavaVM* vm) : vm_(vm) {}

JNIEnv* JniJavaCall::environment() {
    if (!vm_) return nullptr;
    void* env = nullptr;
    jint got = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) == JNI_OK) {
            attachedThread.vm = vm_;
            return attached;
        }
        logWarning("java call: cannot attach this thread to the Java VM");
        return nullptr;
    }
    logWarning("java call: the Java VM does not offer JNI 1.6 (GetEnv gave %d)", static_cast<int>(got));
    return nullptr;
}

bool JniJavaCall::lookUp(const std::string& classPath, const std::string& method, const std::string& signature,
                         JavaMethod& out) {
    // Starts from a blank record, so nothing from an earlier look-up survives a failure. The names
    // are filled in at once because clearPending prints them when a call throws.
    out = JavaMethod{};
    out.className = classPath;
    out.methodName = method;
    out.signature = signature;

    JNIEnv* env = environment();
    if (!env) {
        logWarning("java call: no Java environment; %s.%s%s not looked up", classPath.c_str(), method.c_str(),
                   signature.c_str());
        return false;
    }
    // An exception left over from elsewhere would make every following JNI call undefined.
    clearPending(env, "an earlier call", nullptr);

    // FindClass takes the slashed form, such as java/lang/String. A miss leaves an exception
    // pending, which has to go before the next JNI call.
    jclass cls = env->FindClass(classPath.c_str());
    if (!cls || env->ExceptionCheck()) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (cls) env->DeleteLocalRef(cls);
        logWarning("java call: class %s not found", classPath.c_str());
        return false;
    }
    // The signature is a JNI descriptor and has to suit the call made later: ()V for callVoid,
    // (J)V for callVoidLong, ()F for callFloat.
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id || env->ExceptionCheck()) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        // `out` does not hold the class yet, so release() could not free it.
        env->DeleteLocalRef(cls);
        logWarning("java call: method %s.%s%s not found", classPath.c_str(), method.c_str(), signature.c_str());
        return false;
    }
    // Set together once both look-ups have succeeded, so callable() does not accept a half-filled
    // record.
    out.env = env;
    out.classRef = cls;
    out.methodId = id;
    return true;
}

void JniJavaCall::callVoid(JavaMethod& m) {
    if (!callable(m)) return;
    envOf(m)->CallStaticVoidMethod(classOf(m), methodOf(m));
    m.threw = clearPending(envOf(m), "calling", &m);
}

void JniJavaCall::callVoidLong(JavaMethod& m, int64_t arg) {
    if (!callable(m)) return;
    // The arguments are variadic and get no conversion to the Java type, so the cast has to give
    // exactly the jlong that a J parameter reads.
    envOf(m)->CallStaticVoidMethod(classOf(m), methodOf(m), static_cast<jlong>(arg));
    m.threw = clearPending(envOf(m), "calling", &m);
}

float JniJavaCall::callFloat(JavaMethod& m) {
    if (!callable(m)) return 0.0f;
    jfloat result = envOf(m)->CallStaticFloatMethod(classOf(m), methodOf(m));
    m.threw = clearPending(envOf(m), "calling", &m);
    // After an exception the returned value means nothing, so it is dropped.
    if (m.threw) return 0.0f;
    return static_cast<float>(result);
}

// Clearing the fields makes a second release harmless and turns later calls into no-ops. The
// method id is no reference and needs no freeing.
void JniJavaCall::release(JavaMethod& m) {
    if (m.env && m.classRef) envOf(m)->DeleteLocalRef(classOf(m));
    m.classRef = nullptr;
    m.methodId = nullptr;
}

} // namespace eng
