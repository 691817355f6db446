/*
 * Loads the pet list in file order, reading each pet's look from the same object as its name.
 */
#include "content/PetsData.h"

#include "content/JsonReader.h"

namespace hideseek::content {

Result<PetsData> LoadPets(const std::filesystem::path& file) {
    JsonReader reader(file);
    PetsData data;
    const JsonNode root = reader.root();
    if (!reader.parsed()) return reader.Finish(std::move(data));
    for (const JsonNode& e : root["pets"].Elements(CountRule::AtLeast(1), "pets")) {
        PetData pet;
        if (e.Object("a pet {name, body, bodyColor, height, ...}")) {
            pet.name = e["name"].String();
            pet.look = ReadModelLook(e, 0.1f, 1.5f);
            pet.hoverHeight = e["hoverHeight"].FloatOr(0.0f, NumberRange::Between(0, 3));
        }
        // Pushed even when the entry was not an object, so each pet's position in the vector
        // matches its position in the file.
        data.pets.push_back(std::move(pet));
    }
    return reader.Finish(std::move(data));
}

}  // namespace hideseek::content
