#pragma once
#include <memory>
#include <string>

class Mediator;

// A fresh mediator by its registry name, or nullptr for a name the game does not build.
std::shared_ptr<Mediator> createMediatorByName(const std::string& name);
