/*
 * Stands in for a Java host with a table of C++ functions keyed by class path, method and
 * signature. lookUp fills a JavaMethod with those three names, and the call methods all pass
 * through call(), which records the call and then finds the function again by the names.
 */
#include "engine/core/Log.h"
#include "engine/services/JavaCall.h"

namespace eng {

namespace {
// Any non-null marker: the host table finds its methods again by name.
void* const kFound = reinterpret_cast<void*>(1);
} // namespace

void HostTableJavaCall::add(const std::string& classPath, const std::string& method, const std::string& signature,
                            Fn fn)
{
    // Adding the same triple again replaces its function.
    table_[{classPath, method, signature}] = std::move(fn);
}

void HostTableJavaCall::remove(const std::string& classPath, const std::string& method, const std::string& signature)
{
    table_.erase({classPath, method, signature});
}

bool HostTableJavaCall::lookUp(const std::string& classPath, const std::string& method, const std::string& signature,
                               JavaMethod& out)
{
    if (table_.find({classPath, method, signature}) == table_.end()) {
        logWarning("java call: method %s.%s%s not found", classPath.c_str(), method.c_str(), signature.c_str());
        return false;
    }
    // Starting from a fresh value drops whatever an earlier lookup or call left in `out`, such as
    // `threw`.
    out = JavaMethod{};
    out.classRef = kFound;
    out.methodId = kFound;
    out.className = classPath;
    out.methodName = method;
    out.signature = signature;
    return true;
}

void HostTableJavaCall::clear()
{
    // The registered functions stay; only the record of calls is emptied.
    calls_.clear();
    counts_.clear();
}

float HostTableJavaCall::call(JavaMethod& m, int64_t arg)
{
    // At 2000 entries the oldest 1000 go in one erase, so the cost of shifting is spread over many
    // calls.
    if (calls_.size() >= 2 * kKeptCalls) calls_.erase(calls_.begin(), calls_.end() - kKeptCalls);
    calls_.push_back({m.methodName, m.signature, arg});
    ++counts_[m.methodName];
    auto it = table_.find({m.className, m.methodName, m.signature});
    // The function may have been removed since lookUp. The call is recorded and counted even then,
    // and returns 0.
    if (it == table_.end() || !it->second) {
        logWarning("java call: method %s.%s%s is gone", m.className.c_str(), m.methodName.c_str(), m.signature.c_str());
        return 0;
    }
    return it->second(arg);
}

void HostTableJavaCall::callVoid(JavaMethod& m) { call(m, 0); }
void HostTableJavaCall::callVoidLong(JavaMethod& m, int64_t arg) { call(m, arg); }
float HostTableJavaCall::callFloat(JavaMethod& m) { return call(m, 0); }

int HostTableJavaCall::count(const std::string& method) const
{
    // Counts go by method name alone, so overloads and same-named methods of other classes share
    // one.
    auto it = counts_.find(method);
    return it == counts_.end() ? 0 : it->second;
}

} // namespace eng
