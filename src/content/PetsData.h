#pragma once
// The pets by pet index ("CurrentPet", "Pet" + index): content/pets.json.
#include <filesystem>
#include <string>
#include <vector>

#include "content/ModelLook.h"
#include "content/Result.h"

namespace hideseek::content {

struct PetData {
    std::string name;
    ModelLook look;
    float hoverHeight = 0.0f;  // metres above the floor a flying pet keeps; 0 walks
};

struct PetsData {
    std::vector<PetData> pets;
};

Result<PetsData> LoadPets(const std::filesystem::path& file);

}  // namespace hideseek::content
