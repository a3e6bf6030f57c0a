# Build settings compiled into the app. Override any of them at configure time, e.g.
#   cmake --preset dev -DPALLIX_GAME_SERVER_URL=https://example.test/api
set(PALLIX_GAME_SERVER_URL "https://127.0.0.1:8443/api" CACHE STRING "Game server API base address (no trailing slash)")
set(PALLIX_ASSET_SERVER_URL "https://127.0.0.1:8443/assets/" CACHE STRING "Asset bundle base address (ends in /)")
set(PALLIX_STORE_URL "https://127.0.0.1:8443/store" CACHE STRING "Store page opened on an unsupported version")
set(PALLIX_PRIVACY_POLICY_URL "https://127.0.0.1:8443/privacy" CACHE STRING "Privacy policy page")
set(PALLIX_CONSUMER_KEY "" CACHE STRING "Consumer key of the outside web service (25 letters and digits)")
set(PALLIX_CONSUMER_SECRET "" CACHE STRING "Consumer secret of the outside web service (50 letters and digits)")
set(PALLIX_RESOURCES_DIR "${PROJECT_SOURCE_DIR}/resources" CACHE PATH "Built-in resource store read when PALLIX_RESOURCES is not set")
