import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.HashMap;
import java.util.Map;

import org.frandelwickery.game.HostActivity;

/**
 * A host for the bridge test: counts the calls of every host method, keeps the last score it
 * was given, answers getScaleLevel with a chosen factor and can throw from one chosen method.
 */
public final class CountingHost {
    private static final Map<String, Integer> counts = new HashMap<>();
    private static long lastScore;
    private static float scale = 1.0f;
    private static String failingMethod = "";

    private CountingHost() {}

    public static synchronized void install() {
        HostActivity.Host host = (HostActivity.Host) Proxy.newProxyInstance(
                HostActivity.Host.class.getClassLoader(), new Class<?>[] {HostActivity.Host.class},
                (proxy, method, args) -> answer(method, args));
        HostActivity.setHost(host);
    }

    public static void uninstall() { HostActivity.setHost(null); }

    private static synchronized Object answer(Method method, Object[] args) {
        String name = method.getName();
        if (method.getDeclaringClass() == Object.class) {
            return name.equals("hashCode") ? 0 : name.equals("equals") ? Boolean.FALSE : "CountingHost";
        }
        counts.merge(name, 1, Integer::sum);
        if (name.equals("Submit_Score")) lastScore = (Long) args[0];
        if (name.equals(failingMethod)) throw new IllegalStateException("host failed in " + name);
        return method.getReturnType() == float.class ? (Object) scale : null;
    }

    public static synchronized void reset() {
        counts.clear();
        lastScore = 0;
        scale = 1.0f;
        failingMethod = "";
    }

    public static synchronized int count(String method) { return counts.getOrDefault(method, 0); }

    public static synchronized int total() {
        int sum = 0;
        for (int n : counts.values()) sum += n;
        return sum;
    }

    public static synchronized long lastScore() { return lastScore; }

    public static synchronized void setScale(float factor) { scale = factor; }

    public static synchronized void failIn(String method) { failingMethod = method; }
}
