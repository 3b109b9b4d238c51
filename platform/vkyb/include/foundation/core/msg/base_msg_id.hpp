#pragma once

#include <memory>
#include <string>
#include <vector>

namespace foundation::core::msg {

// A message of a catalog: the catalog's name, the message's id within it and
// the arguments that fill its text. Subclasses name one message each.
class BaseMsgID {
public:
    BaseMsgID(std::string catalog, std::string id, std::vector<std::u16string> arguments = {});
    BaseMsgID(const BaseMsgID&) = default;
    BaseMsgID& operator=(const BaseMsgID&) = default;
    virtual ~BaseMsgID();

    virtual std::unique_ptr<BaseMsgID> clone() const;

    const std::string& getCatalog() const noexcept { return catalog_; }
    const std::string& getId() const noexcept { return id_; }
    const std::vector<std::u16string>& getArguments() const noexcept { return arguments_; }

    // "catalog:id"; the arguments are the catalog text's to fill.
    std::string getText() const;

private:
    std::string catalog_;
    std::string id_;
    std::vector<std::u16string> arguments_;
};

} // namespace foundation::core::msg
