// One step of a path into a JSON value: an array index or a dictionary key.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tonvale {

class JSONKey {
public:
    // Integers give an index and strings a key, so a path reads as a plain list:
    // report[{"streams", 0, "codec_type"}].
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    JSONKey(T index) : step_(static_cast<std::int64_t>(index)) {}
    JSONKey(const char *key) : step_(std::string(key)) {}
    JSONKey(std::string_view key) : step_(std::string(key)) {}
    JSONKey(std::string key) : step_(std::move(key)) {}

    bool isIndex() const { return std::holds_alternative<std::int64_t>(step_); }
    bool isKey() const { return !isIndex(); }
    // Only meaningful for the matching case.
    std::int64_t index() const { return std::get<std::int64_t>(step_); }
    const std::string &key() const { return std::get<std::string>(step_); }

    friend bool operator==(const JSONKey &, const JSONKey &) = default;

private:
    std::variant<std::int64_t, std::string> step_;
};

} // namespace tonvale
