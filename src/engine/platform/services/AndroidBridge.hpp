#pragma once
// The bridge to Android objects: classes by name, their static fields and
// methods, objects and their methods, and the host activity. On a phone these
// calls go through JNI; on the desktop a few classes are carried out as a
// person would expect (see DesktopAndroid). A class, field or method the bridge
// does not know is logged and answers with an empty value.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace quendrel {

class AndroidBridge;
class JavaObject;
struct JavaInstance;

using JavaValue = std::variant<std::monostate, bool, std::int32_t, double, std::string, std::shared_ptr<JavaInstance>>;

// One object on the Android side.
class JavaObject {
public:
    JavaObject() = default;
    JavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}
    explicit operator bool() const { return instance_ != nullptr; }
    std::string className() const;

    JavaValue call(const std::string& method, std::vector<JavaValue> args = {});
    template <class... A>
    JavaValue call(const std::string& method, A&&... args) {
        return call(method, std::vector<JavaValue>{toValue(std::forward<A>(args))...});
    }
    // The value as a Java object (JavaObject{} when it is none).
    static JavaObject from(const JavaValue& value);
    JavaValue value() const { return instance_; }
    const std::shared_ptr<JavaInstance>& instance() const { return instance_; }

    static JavaValue toValue(const char* s) { return std::string(s); }
    static JavaValue toValue(std::string s) { return s; }
    static JavaValue toValue(const JavaObject& o) { return o.instance_; }
    static JavaValue toValue(JavaValue v) { return v; }
    static JavaValue toValue(int i) { return static_cast<std::int32_t>(i); }
    static JavaValue toValue(bool b) { return b; }
    static JavaValue toValue(double d) { return d; }

private:
    std::shared_ptr<JavaInstance> instance_;
};

// A class on the Android side, found by its name ("android.widget.Toast").
class JavaClass {
public:
    JavaClass(AndroidBridge& bridge, std::string name) : bridge_(&bridge), name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    JavaValue getStatic(const std::string& field) const;
    // The field's value as T, or T{} (logged) when it is missing or of another type.
    template <class T>
    T getStatic(const std::string& field) const {
        JavaValue v = getStatic(field);
        if (const T* t = std::get_if<T>(&v)) return *t;
        reportType(field);
        return T{};
    }
    JavaValue callStatic(const std::string& method, std::vector<JavaValue> args = {}) const;
    template <class... A>
    JavaValue callStatic(const std::string& method, A&&... args) const {
        return callStatic(method, std::vector<JavaValue>{JavaObject::toValue(std::forward<A>(args))...});
    }
    JavaObject newObject(std::vector<JavaValue> args = {}) const;

private:
    void reportType(const std::string& field) const;
    AndroidBridge* bridge_;
    std::string name_;
};

// What an object on the other side does with a call.
struct JavaInstance {
    virtual ~JavaInstance() = default;
    virtual std::string className() const = 0;
    virtual JavaValue call(const std::string& method, const std::vector<JavaValue>& args) = 0;
};

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    JavaClass findClass(const std::string& name) { return JavaClass(*this, name); }
    // The activity that runs the game.
    virtual JavaObject hostActivity() = 0;

    virtual JavaValue getStatic(const std::string& className, const std::string& field) = 0;
    virtual JavaValue callStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaObject newObject(const std::string& className, const std::vector<JavaValue>& args) = 0;
};

// A readable name of a value's type, for log lines.
const char* javaTypeName(const JavaValue& value);

}  // namespace quendrel
