/*
 * Walks the game's own method list and registers a handler for each entry under its signature, so
 * a method added there gets a logging answer of 0 without a change here. Two names get handlers of
 * their own, driven by the behaviour passed in.
 */
#include "host/DesktopHost.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Classes/AdmobHelper.h"
#include "Classes/Globals.h"
#include "engine/core/Log.h"
#include "engine/services/JavaCall.h"

namespace desktop {

void installDesktopHost(eng::HostTableJavaCall& host, HostBehaviour behaviour)
{
    // The handlers outlive this call, so they keep the behaviour and the answer counter alive
    // through shared pointers.
    auto shared = std::make_shared<HostBehaviour>(std::move(behaviour));
    auto answered = std::make_shared<size_t>(0);

    for (const auto& m : AdmobHelper::hostMethods()) {
        const std::string method = m.method;
        eng::HostTableJavaCall::Fn fn = [method](int64_t) {
            eng::log("host: %s", method.c_str());
            return 0.0f;
        };
        if (method == "getScaleLevel") {
            fn = [method, shared, answered](int64_t) {
                eng::log("host: %s", method.c_str());
                const auto& answers = shared->squeeze;
                if (answers.empty()) return 1.0f;
                // With answers 1 and 0.9 the calls return 1, 0.9, 0.9: the index stops at the last
                // entry.
                const float answer = answers[std::min(*answered, answers.size() - 1)];
                ++*answered;
                return answer;
            };
        } else if (method == "extiDialog") {
            fn = [method, shared](int64_t) {
                eng::log("host: %s", method.c_str());
                if (shared->askToLeave && shared->askToLeave() && shared->leave) shared->leave();
                return 0.0f;
            };
        }
        host.add(HostActivityClassName, m.method, m.signature, std::move(fn));
    }
}

} // namespace desktop
