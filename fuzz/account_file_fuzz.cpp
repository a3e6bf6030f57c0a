// The sign-in stand-in's account file on arbitrary bytes, as it is found in the data directory:
// reading it never fails (a damaged file is a new account), the user id has its form, and a
// file that was taken keeps its account through the next write: written and read again, it
// gives the same user id and the sign-in state just set.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/quiet_log.h"
#include "platform/engine/testing/scoped_user_dir.h"
#include "platform/social/account_file.h"

namespace {

namespace fs = std::filesystem;
using platform::social::AccountFile;

platform::testing::ScopedUserDir* g_data = nullptr;

bool isUserId(const std::string& id) {
    if (id.size() != 26 || !id.starts_with("gs")) return false;
    for (std::size_t i = 2; i < id.size(); ++i)
        if (!((id[i] >= '0' && id[i] <= '9') || (id[i] >= 'a' && id[i] <= 'f'))) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    static platform::testing::ScopedUserDir data(platform::testing::UserDir::Data);
    g_data = &data;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = g_data->path() / "game-services";
    fs::create_directories(dir);
    {
        std::ofstream file(dir / "account.json", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        fuzz::check(static_cast<bool>(file), "cannot write the input file");
    }

    AccountFile first;
    fuzz::check(isUserId(first.userId()), "a user id not of the form gs + 24 hex digits");
    // A file that was not taken gets a new random salt each time it is read.
    const AccountFile again;
    if (again.userId() != first.userId()) return 0;

    const bool signedIn = !first.signedIn();
    fuzz::check(first.setSignedIn(signedIn), "a taken account file cannot be written");
    const AccountFile reread;
    fuzz::check(reread.userId() == first.userId(), "writing the account file changed the user id");
    fuzz::check(reread.signedIn() == signedIn, "writing the account file lost the sign-in");
    return 0;
}
