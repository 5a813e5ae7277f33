#pragma once
// Warnings gathered one per cause, each with how many things it concerns and the first of
// their names, so that a model of a thousand materials does not print a thousand lines.

#include <string>
#include <vector>

class Warnings {
public:
    /// Notes that `cause` concerns `item` (a material's name, a file).
    void add(const std::string& cause, const std::string& item);
    /// One line per cause, in the order the causes first came: the cause, the count of its
    /// items and the first of them, as `cause (2): "Wood", "Brass"`.
    std::vector<std::string> lines() const;

private:
    struct Cause {
        std::string text;
        std::vector<std::string> items;
    };
    std::vector<Cause> causes_;
};
