#pragma once
// The Java-call facility calls static methods of the host activity by (class path, method name,
// signature).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace eng {

// A method found by lookUp. Opaque to callers; release() gives back the local references.
struct JavaMethod {
    void* env = nullptr;    // the calling thread's environment (JNI backend)
    void* classRef = nullptr;
    void* methodId = nullptr;
    std::string className, methodName, signature;
    // Set by a call whose method threw (the backend logged and cleared the exception); a
    // float it returned then means nothing.
    bool threw = false;
};

class JavaCall {
public:
    virtual ~JavaCall() = default;
    // False when the class or the method cannot be found; the failure is logged.
    virtual bool lookUp(const std::string& classPath, const std::string& method, const std::string& signature,
                        JavaMethod& out) = 0;
    virtual void callVoid(JavaMethod& m) = 0;
    virtual void callVoidLong(JavaMethod& m, int64_t arg) = 0;
    virtual float callFloat(JavaMethod& m) = 0;
    virtual void release(JavaMethod& m) = 0;
};

// In-process host: methods are C++ functions registered by (class, method, signature).
// Used by the desktop host and by tests; lists the latest calls and counts them all, in memory
// that does not grow with play time (the game asks for the squeeze factor every frame).
class HostTableJavaCall : public JavaCall {
public:
    using Fn = std::function<float(int64_t arg)>; // ignore arg and return 0 for ()V methods
    void add(const std::string& classPath, const std::string& method, const std::string& signature, Fn fn);
    void remove(const std::string& classPath, const std::string& method, const std::string& signature);
    bool lookUp(const std::string& classPath, const std::string& method, const std::string& signature,
                JavaMethod& out) override;
    void callVoid(JavaMethod& m) override;
    void callVoidLong(JavaMethod& m, int64_t arg) override;
    float callFloat(JavaMethod& m) override;
    void release(JavaMethod&) override {}

    struct Call { std::string method, signature; int64_t arg = 0; };
    // How many of the latest calls calls() holds at least; older ones are forgotten.
    static constexpr size_t kKeptCalls = 1000;
    // The calls since clear(), oldest first: all of them, or at least the latest kKeptCalls.
    const std::vector<Call>& calls() const { return calls_; }
    // Calls of `method` since clear(), forgotten ones included.
    int count(const std::string& method) const;
    void clear();

private:
    // Every call: recorded, then handed to its function.
    float call(JavaMethod& m, int64_t arg);
    std::map<std::tuple<std::string, std::string, std::string>, Fn> table_;
    std::vector<Call> calls_;
    std::map<std::string, int, std::less<>> counts_;
};

} // namespace eng
