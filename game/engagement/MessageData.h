#pragma once
// MessageData: one daily reminder of the notification manager: its id (the notification's intent data) and
// the localisation keys of its title and body.
#include <string>
#include <utility>

namespace Corvane::Notification {

class MessageData {
public:
    MessageData(std::string id, std::string title, std::string body)
        : _id(std::move(id)), _title(std::move(title)), _body(std::move(body)) {}

    const std::string& id() const { return _id; }
    const std::string& title() const { return _title; }
    const std::string& body() const { return _body; }

private:
    std::string _id;
    std::string _title;
    std::string _body;
};

}  // namespace Corvane::Notification
