/*
 * Forwards calls on Java objects to their instance, and calls on Java classes to the bridge, which
 * gets the class name with each one. A null object, or a value that holds no object, gives an
 * empty result here.
 */
#include "engine/platform/services/AndroidBridge.hpp"

#include "engine/platform/Log.hpp"

namespace quendrel {

std::string JavaObject::className() const { return instance_ ? instance_->className() : std::string(); }

JavaValue JavaObject::call(const std::string& method, std::vector<JavaValue> args) {
    if (!instance_) {
        Log::error("Cannot call the Android method '" + method + "': the object is null.");
        return {};
    }
    return instance_->call(method, args);
}

// A null pointer held in the value also gives an empty object, so one test of the result covers
// both cases.
JavaObject JavaObject::from(const JavaValue& value) {
    if (const auto* o = std::get_if<std::shared_ptr<JavaInstance>>(&value)) return JavaObject(*o);
    return {};
}

JavaValue JavaClass::getStatic(const std::string& field) const { return bridge_->getStatic(name_, field); }

JavaValue JavaClass::callStatic(const std::string& method, std::vector<JavaValue> args) const {
    return bridge_->callStatic(name_, method, args);
}

JavaObject JavaClass::newObject(std::vector<JavaValue> args) const { return bridge_->newObject(name_, args); }

void JavaClass::reportType(const std::string& field) const {
    Log::error("The Android field " + name_ + "." + field + " is missing or has another type.");
}

const char* javaTypeName(const JavaValue& value) {
    // The numbers follow the order of the alternatives in JavaValue; reordering them there means
    // changing these cases too.
    switch (value.index()) {
        case 0:
            return "null";
        case 1:
            return "boolean";
        case 2:
            return "int";
        case 3:
            return "double";
        case 4:
            return "String";
        default:
            return "Object";
    }
}

}  // namespace quendrel
