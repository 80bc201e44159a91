// The native library's entry hook: the Java VM calls it once, when the app loads the library.
// It notes the load in the system log and creates the game's application object; the engine
// takes it from there.
#include <android/log.h>
#include <jni.h>

#include "host/AppEntry.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    __android_log_print(ANDROID_LOG_DEBUG, "main", "Frandelwickery native library loaded");
    createGameApplication();
    return JNI_VERSION_1_6;
}
