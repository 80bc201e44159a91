// The host bridge against a real JVM: every AdmobHelper operation reaches its method of
// HostActivity through JniJavaCall, and the failures the game must survive (a missing class or
// method, a host method that throws) are logged and skipped.
#include <gtest/gtest.h>

#if FW_HAVE_JVM

#include <dlfcn.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Classes/AdmobHelper.h"
#include "Classes/Globals.h"
#include "engine/core/Log.h"
#include "engine/runtime/Director.h"
#include "engine/services/jni/JniJavaCall.h"

namespace {

// What the VM prints itself (-Xcheck:jni warnings among it) goes through this hook.
std::mutex vmOutputMutex;
// Grows with everything the VM prints until takeVmOutput() empties it. Both sides take
// vmOutputMutex, since the VM may print from threads of its own.
std::string vmOutput;

// The signature is that of vfprintf, because the VM calls this in its place. A message longer than
// the buffer is cut to 2047 characters, while the value returned is still the full length.
jint JNICALL captureVmOutput(FILE*, const char* format, va_list args) {
    char line[2048];
    int n = std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard<std::mutex> lock(vmOutputMutex);
    vmOutput += line;
    return n;
}

// Hands over the text and leaves the store empty in one locked step, so a message is reported once
// and nothing printed in between is lost.
std::string takeVmOutput() {
    std::lock_guard<std::mutex> lock(vmOutputMutex);
    return std::exchange(vmOutput, {});
}

// One VM per process: created before the first test, destroyed after the last.
class Jvm : public ::testing::Environment {
public:
    // Null until SetUp() has created the VM, and null again after any failure there; the fixture
    // takes a null `vm` as the order to skip, with `failure` as the reason.
    static JavaVM* vm;
    // Belongs to the main thread, which created the VM. JNI forbids using it from another thread.
    static JNIEnv* env;
    static std::string failure;

    // A failure here is recorded, not asserted, so a machine without a usable JVM gives skipped
    // tests and not failed ones.
    void SetUp() override {
        // Opened at run time, so the test program can start and report a skip even where this
        // library is missing.
        void* lib = dlopen(FW_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
        if (!lib) {
            failure = std::string("no JVM library at " FW_JVM_LIBRARY ": ") + dlerror();
            return;
        }
        using Create = jint(JNICALL*)(JavaVM**, void**, void*);
        auto create = reinterpret_cast<Create>(dlsym(lib, "JNI_CreateJavaVM"));
        if (!create) {
            failure = "the JVM library has no JNI_CreateJavaVM";
            return;
        }
        // options[] below keeps a bare pointer into this string, so it has to live until
        // JNI_CreateJavaVM has returned.
        std::string classPath = "-Djava.class.path=" FW_JAVA_CLASS_PATH;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xss4m"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureVmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        // An option the VM does not recognise makes creation fail, so the tests cannot run with
        // -Xcheck:jni quietly ignored.
        args.ignoreUnrecognized = JNI_FALSE;
        void* envOut = nullptr;
        jint rc = create(&vm, &envOut, &args);
        if (rc != JNI_OK) {
            failure = "JNI_CreateJavaVM failed with " + std::to_string(rc) + ": " + takeVmOutput();
            // The fixture decides by `vm` alone, so it must be null whatever the failed call left
            // in it.
            vm = nullptr;
            return;
        }
        env = static_cast<JNIEnv*>(envOut);
    }

    void TearDown() override {
        if (vm) vm->DestroyJavaVM();
        vm = nullptr;
        env = nullptr;
    }
};
JavaVM* Jvm::vm = nullptr;
JNIEnv* Jvm::env = nullptr;
std::string Jvm::failure;

// The counting host's static methods, called straight through JNI.
class CountingHost {
public:
    // With no Java caller on the stack, FindClass uses the system class loader, which searches
    // java.class.path. A missing class leaves an exception pending; it is cleared here and found()
    // tells the fixture instead.
    explicit CountingHost(JNIEnv* env) : env_(env) {
        jclass local = env_->FindClass("CountingHost");
        if (env_->ExceptionCheck()) env_->ExceptionClear();
        if (local) {
            // A local reference is only good for the current native frame and thread. The global
            // one lasts as long as this object, and the local is deleted at once because no return
            // to Java will free it.
            cls_ = static_cast<jclass>(env_->NewGlobalRef(local));
            env_->DeleteLocalRef(local);
        }
    }
    ~CountingHost() {
        if (cls_) env_->DeleteGlobalRef(cls_);
    }
    bool found() const { return cls_ != nullptr; }

    void install() { callVoid("install"); }
    void uninstall() { callVoid("uninstall"); }
    void reset() { callVoid("reset"); }
    // Makes the named host method throw when it is called. The name is the Java one, for example
    // "Submit_Score" and not submitScore.
    void failIn(const char* method) {
        jstring name = env_->NewStringUTF(method);
        env_->CallStaticVoidMethod(cls_, method_("failIn", "(Ljava/lang/String;)V"), name);
        checked();
        env_->DeleteLocalRef(name);
    }
    void setScale(float f) {
        env_->CallStaticVoidMethod(cls_, method_("setScale", "(F)V"), static_cast<jfloat>(f));
        checked();
    }
    // Calls of one host method since the last reset(), by its Java name. A call that ended in an
    // exception is counted too.
    int count(const std::string& method) {
        jstring name = env_->NewStringUTF(method.c_str());
        jint n = env_->CallStaticIntMethod(cls_, method_("count", "(Ljava/lang/String;)I"), name);
        checked();
        env_->DeleteLocalRef(name);
        return n;
    }
    int total() {
        jint n = env_->CallStaticIntMethod(cls_, method_("total", "()I"));
        checked();
        return n;
    }
    int64_t lastScore() {
        jlong score = env_->CallStaticLongMethod(cls_, method_("lastScore", "()J"));
        checked();
        return score;
    }

private:
    // The signature is in JNI's encoding: "(Ljava/lang/String;)I" takes a String and returns an
    // int. The check comes before the caller's own JNI call, because most JNI functions must not
    // be called with an exception pending.
    jmethodID method_(const char* name, const char* sig) {
        jmethodID id = env_->GetStaticMethodID(cls_, name, sig);
        checked();
        return id;
    }
    void callVoid(const char* name) {
        env_->CallStaticVoidMethod(cls_, method_(name, "()V"));
        checked();
    }
    // The test's own calls must not leave an exception behind either.
    void checked() {
        // Clearing matters as much as reporting: a pending exception would spoil the next JNI call
        // and be blamed on the bridge.
        if (!env_->ExceptionCheck()) return;
        env_->ExceptionDescribe();
        env_->ExceptionClear();
        ADD_FAILURE() << "CountingHost threw";
    }
    JNIEnv* env_;
    jclass cls_ = nullptr;
};

// Each test runs with a fresh bridge installed in the director, a counting host installed on the
// Java side and the log collected in log_. TearDown() then checks that neither an exception nor a
// VM warning was left behind.
class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Jvm::vm) GTEST_SKIP() << "bridge test skipped: No JDK to run it with (" << Jvm::failure << ")";
        host_ = std::make_unique<CountingHost>(Jvm::env);
        ASSERT_TRUE(host_->found()) << "CountingHost is not on the class path " FW_JAVA_CLASS_PATH;
        host_->reset();
        host_->install();
        eng::Director::getInstance().install({.javaCall = &jni_});
        // The sink captures `this`, so TearDown() has to put the default one back before the
        // fixture is destroyed.
        eng::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            log_.push_back(line);
        });
        resetGameGlobals();
        // Drops what the VM printed during the set-up, so that TearDown() judges the test's own
        // output only.
        takeVmOutput();
    }

    void TearDown() override {
        // googletest calls TearDown() after a skipped SetUp() as well, and then host_ is null and
        // nothing was installed.
        if (!Jvm::vm) return;
        eng::setLogSink(eng::defaultLogSink());
        eng::Director::getInstance().reset();
        host_->uninstall();
        EXPECT_FALSE(Jvm::env->ExceptionCheck()) << "a Java exception was left pending";
        Jvm::env->ExceptionClear();
        // -Xcheck:jni reports JNI calls made with an exception pending and leaked local references.
        const std::string vmSaid = takeVmOutput();
        // Any output at all fails the test, not just known warnings. The message is limited to
        // 1500 characters, as one mistake can repeat many times.
        EXPECT_TRUE(vmSaid.empty()) << vmSaid.substr(0, 1500);
        // The scale tests change scale_view, which would otherwise carry over into the next test.
        resetGameGlobals();
    }

    bool logged(const std::string& part) {
        std::lock_guard<std::mutex> lock(logMutex_);
        for (const auto& line : log_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::string logText() {
        std::lock_guard<std::mutex> lock(logMutex_);
        std::string all;
        for (const auto& line : log_) all += line + "\n";
        return all;
    }

    // The fixture is built anew for each test, after the environment's SetUp(), so Jvm::vm already
    // has its final value here.
    eng::JniJavaCall jni_{Jvm::vm};
    std::unique_ptr<CountingHost> host_;
    // Guards log_, since bridge calls made on a worker thread can log from there.
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

// `name` only labels failures; `hostMethod` is the Java method that `call` has to reach.
struct Operation {
    const char* name;
    std::function<void()> call;
    const char* hostMethod;
};

// The Java name often differs from the operation's, and its case counts: showLeaderboards goes to
// showLeaderBoard, but showLeaderboard to showLeaderboard. LeaderBoard goes to viewBoard, while
// viewBoard goes to showLeaderBoard. The strings must match the host's spelling exactly,
// "extiDialog" included.
const Operation kOperations[] = {
    {"moreGames", [] { AdmobHelper::moreGames(); }, "moreGames"},
    {"rateUs", [] { AdmobHelper::rateUs(); }, "rateUs"},
    {"shareApp", [] { AdmobHelper::shareApp(); }, "shareApp"},
    {"ShareFb", [] { AdmobHelper::ShareFb(); }, "shareFb"},
    {"shareTwitter", [] { AdmobHelper::shareTwitter(); }, "shareTwitter"},
    {"showVideo", [] { AdmobHelper::showVideo(); }, "displayVideoAds"},
    {"AppLovin_FullAd", [] { AdmobHelper::AppLovin_FullAd(); }, "AppLovin_FullAd"},
    {"exitDialog", [] { AdmobHelper::exitDialog(); }, "extiDialog"},
    {"Game_1_clicked", [] { AdmobHelper::Game_1_clicked(); }, "Game_1_clicked"},
    {"Game_2_clicked", [] { AdmobHelper::Game_2_clicked(); }, "Game_2_clicked"},
    {"Game_3_clicked", [] { AdmobHelper::Game_3_clicked(); }, "Game_3_clicked"},
    {"Game_4_clicked", [] { AdmobHelper::Game_4_clicked(); }, "Game_4_clicked"},
    {"Game_5_clicked", [] { AdmobHelper::Game_5_clicked(); }, "Game_5_clicked"},
    {"showAd", [] { AdmobHelper::showAd(); }, "showAd"},
    {"hideAd", [] { AdmobHelper::hideAd(); }, "hideAd"},
    {"showAdFullScreen", [] { AdmobHelper::showAdFullScreen(); }, "showFullAd"},
    {"Prealod_fullad", [] { AdmobHelper::Prealod_fullad(); }, "Prealod_fullad"},
    {"game_desc", [] { AdmobHelper::game_desc(); }, "game_desc"},
    {"playphone_showLederBoard", [] { AdmobHelper::playphone_showLederBoard(); }, "playphone_showLederBoard"},
    {"playphone_submitscore", [] { AdmobHelper::playphone_submitscore(); }, "playphone_submitscore"},
    {"SHOW_CHARTBOOST_FULLSCREEN", [] { AdmobHelper::SHOW_CHARTBOOST_FULLSCREEN(); }, "showChartboost_FULLAD"},
    {"SHOW_SHARTBOOST_MOREAPP", [] { AdmobHelper::SHOW_SHARTBOOST_MOREAPP(); }, "showChartboost_MOREAPP"},
    {"SHOW_SHARTBOOST_VIDEO_ADD", [] { AdmobHelper::SHOW_SHARTBOOST_VIDEO_ADD(); }, "showChartboost_MOREAPP"},
    {"SHOW_SHARTBOOST_REWARDED_VIDEO", [] { AdmobHelper::SHOW_SHARTBOOST_REWARDED_VIDEO(); },
     "showChartboost_VIDEOADD"},
    {"SHOW_ADCOLONY_REWARDED_VIDEO", [] { AdmobHelper::SHOW_ADCOLONY_REWARDED_VIDEO(); }, "Adcolony_V4V_Video"},
    {"APPNEXT_VIDEO_AD", [] { AdmobHelper::APPNEXT_VIDEO_AD(); }, "APPNEXT_VIDEO_AD"},
    {"LeaderBoard", [] { AdmobHelper::LeaderBoard(); }, "viewBoard"},
    {"viewBoard", [] { AdmobHelper::viewBoard(); }, "showLeaderBoard"},
    {"isSignedIn", [] { EXPECT_FALSE(AdmobHelper::isSignedIn()); }, "isSignedIn"},
    {"signIn", [] { AdmobHelper::signIn(); }, "gameServicesSignIn"},
    {"signOut", [] { AdmobHelper::signOut(); }, "gameServicesSignOut"},
    {"submitScore", [] { AdmobHelper::submitScore(42); }, "Submit_Score"},
    {"unlockAchievement", [] { AdmobHelper::unlockAchievement(7); }, "unlockAchievement"},
    {"incrementAchievement", [] { AdmobHelper::incrementAchievement(7, 3); }, "incrementAchievement"},
    {"showAchievements", [] { AdmobHelper::showAchievements(); }, "showAchievements"},
    {"showLeaderboards", [] { AdmobHelper::showLeaderboards(); }, "showLeaderBoard"},
    {"showLeaderboard", [] { AdmobHelper::showLeaderboard(7); }, "showLeaderboard"},
    {"getScale_View", [] { AdmobHelper::getScale_View(); }, "getScaleLevel"},
};

TEST_F(JniBridge, EveryOperationReachesItsHostMethodOnce) {
    for (const auto& op : kOperations) {
        SCOPED_TRACE(op.name);
        // Starting from zero for each operation lets the two counts work together: count() proves
        // the right method was reached, and total() that no other was called along with it.
        host_->reset();
        op.call();
        EXPECT_EQ(host_->count(op.hostMethod), 1);
        EXPECT_EQ(host_->total(), 1);
    }
    EXPECT_FALSE(logged("not found")) << logText();
    // Dozens of look-ups from a native frame: any local class reference that release() left
    // behind would show as a -Xcheck:jni capacity warning in TearDown.
}

// Walks the bridge's own list of methods and looks each one up without calling it, so a name or
// signature that HostActivity lacks is named directly. Every successful look-up is paired with
// release(), which must also null the class reference.
TEST_F(JniBridge, HostActivityDeclaresEveryMethodOfTheBridge) {
    for (const auto& hm : AdmobHelper::hostMethods()) {
        SCOPED_TRACE(std::string(hm.method) + hm.signature);
        eng::JavaMethod m;
        ASSERT_TRUE(jni_.lookUp(HostActivityClassName, hm.method, hm.signature, m)) << logText();
        EXPECT_EQ(m.env, Jvm::env);
        jni_.release(m);
        EXPECT_EQ(m.classRef, nullptr);
    }
}

// The extremes show a narrowing anywhere on the way: 1 << 40 has only zeros in its low 32 bits and
// would arrive as 0, and the largest value would arrive as -1.
TEST_F(JniBridge, TheScoreArrivesAsA64BitInteger) {
    const int64_t scores[] = {0, -1, int64_t{1} << 40, std::numeric_limits<int64_t>::max(),
                              std::numeric_limits<int64_t>::min()};
    for (int64_t score : scores) {
        AdmobHelper::submitScore(score);
        EXPECT_EQ(host_->lastScore(), score);
    }
    EXPECT_EQ(host_->count("Submit_Score"), 5);
}

TEST_F(JniBridge, TheHostsScaleLevelGoesIntoScaleView) {
    host_->setScale(0.9f);
    AdmobHelper::getScale_View();
    EXPECT_FLOAT_EQ(scale_view, 0.9f);
    EXPECT_TRUE(logged("Get Scale Height 0.9")) << logText();
}

// TearDown() uninstalls the host again after this test, so uninstall() has to bear being called
// twice.
TEST_F(JniBridge, TheDefaultHostDoesNothingAndReportsNoSqueeze) {
    host_->uninstall();
    AdmobHelper::moreGames();
    AdmobHelper::submitScore(5);
    AdmobHelper::getScale_View();
    EXPECT_EQ(host_->total(), 0);
    EXPECT_FLOAT_EQ(scale_view, 1.0f);
}

TEST_F(JniBridge, AMissingHostClassIsLoggedAndSkipped) {
    const char* realClass = HostActivityClassName;
    // A process-wide pointer that the look-ups read. No assertion stands between here and the
    // restoring line, so the real name comes back before anything can end the test.
    HostActivityClassName = "org/frandelwickery/game/NoSuchActivity";
    AdmobHelper::moreGames();
    AdmobHelper::getScale_View();
    AdmobHelper::ShareFb();
    HostActivityClassName = realClass;

    EXPECT_EQ(host_->total(), 0);
    // The reset value is still there: without a host class there is no answer to store.
    EXPECT_FLOAT_EQ(scale_view, 1.0f);
    EXPECT_TRUE(logged("class org/frandelwickery/game/NoSuchActivity not found")) << logText();
    EXPECT_TRUE(logged("ShareFb")) << "the operation's own line is printed all the same";
    EXPECT_FALSE(logged("Get Scale Height"));

    AdmobHelper::moreGames();
    EXPECT_EQ(host_->count("moreGames"), 1) << "the bridge works again with the real class";
}

TEST_F(JniBridge, AMissingMethodOrWrongSignatureIsLoggedAndLeavesNoException) {
    struct Case { const char* method; const char* signature; };
    // JNI finds a method by name and signature together. The first case has an unknown name; the
    // other two are real names with a wrong signature, the last taking an int (I) where the score
    // is a 64-bit long (J).
    const Case cases[] = {{"noSuchMethod", "()V"}, {"getScaleLevel", "()V"}, {"Submit_Score", "(I)V"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + c.signature);
        eng::JavaMethod m;
        EXPECT_FALSE(jni_.lookUp(HostActivityClassName, c.method, c.signature, m));
        // A failed GetStaticMethodID leaves NoSuchMethodError pending, so lookUp() has to clear it
        // before it returns.
        EXPECT_FALSE(Jvm::env->ExceptionCheck());
        EXPECT_TRUE(logged(std::string("method ") + HostActivityClassName + "." + c.method + c.signature + " not found"))
            << logText();
        jni_.callVoid(m); // a failed look-up leaves nothing to call
    }
    // A real operation after the failures shows that the bridge is still usable.
    AdmobHelper::rateUs();
    EXPECT_EQ(host_->count("rateUs"), 1);
}

// The exception has to be cleared inside the bridge call that met it, otherwise the next JNI call
// would run with it pending. The operation that follows each failure proves this.
TEST_F(JniBridge, AHostMethodThatThrowsIsLoggedAndClearedBeforeTheNextCall) {
    host_->failIn("shareApp");
    AdmobHelper::shareApp();
    EXPECT_FALSE(Jvm::env->ExceptionCheck());
    EXPECT_TRUE(logged("IllegalStateException: host failed in shareApp")) << logText();

    AdmobHelper::moreGames();
    AdmobHelper::shareApp();
    EXPECT_EQ(host_->count("moreGames"), 1);
    // Two, because the first call was counted although it threw.
    EXPECT_EQ(host_->count("shareApp"), 2);

    host_->failIn("Submit_Score");
    AdmobHelper::submitScore(9);
    EXPECT_TRUE(logged("host failed in Submit_Score")) << logText();
    AdmobHelper::rateUs();
    EXPECT_EQ(host_->count("rateUs"), 1);
}

// The value returned by a JNI call that threw means nothing, so it must reach neither scale_view
// nor the log.
TEST_F(JniBridge, AThrowingScaleQuestionIsNoAnswer) {
    scale_view = 1.0f;
    host_->failIn("getScaleLevel");
    AdmobHelper::getScale_View();
    EXPECT_FLOAT_EQ(scale_view, 1.0f);
    EXPECT_FALSE(logged("Get Scale Height")) << logText();
    EXPECT_FALSE(Jvm::env->ExceptionCheck());
}

// A JNIEnv is valid only on its own thread, so the bridge has to attach the worker and use that
// thread's environment instead of the main one's. The second call covers a thread that has already
// made one.
TEST_F(JniBridge, AThreadTheVmDoesNotKnowIsAttached) {
    std::thread worker([] {
        AdmobHelper::moreGames();
        AdmobHelper::submitScore(77);
    });
    // The join comes before the counts are read, so both calls have finished by then.
    worker.join();
    EXPECT_EQ(host_->count("moreGames"), 1);
    EXPECT_EQ(host_->lastScore(), 77);
}

} // namespace

// The environment has to be registered before RUN_ALL_TESTS(), which is why this program has its
// own main. googletest takes ownership of the Jvm object and deletes it.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new Jvm);
    return RUN_ALL_TESTS();
}

#else

// Keeps one visible skipped test in a build without a JDK, where the program would otherwise
// contain no tests.
TEST(JniBridge, NeedsAJdk) {
    GTEST_SKIP() << "bridge test skipped: No JDK was found when the build was configured";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#endif
