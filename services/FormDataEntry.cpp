/*
 * Builds one form field and logs a missing value without refusing the entry.
 */
#include "services/FormDataEntry.h"

#include "engine/core/Log.h"

FormDataEntry::FormDataEntry(std::string key, std::optional<std::string> value, bool doEncrypt)
    : key(std::move(key)), value(std::move(value)), doEncrypt(doEncrypt) {
    // The parameters have been moved from, so the members are read through `this`.
    if (!this->value) engine::Log::Error("FormDataEntry created with NULL value. Key [" + this->key + "]");
}
