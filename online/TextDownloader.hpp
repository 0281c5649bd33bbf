#pragma once
// The relay server list: downloads a small JSON text, builds one row per server under the
// garage's server-list container, and wires each row to choose its server. A failed download
// falls back to the second address, again and again without a pause, one request at a time.
//
//   {"ServerInfo": {"Name": "A|B", "IpAddress": "a.example|b.example", "Port": "7777|7777",
//                   "SecondPort": "7777|7777"}, "Text": ""}
//
// The columns are '|'-separated; server i is column i of each. A port that does not parse is 0.
// Fields set in scenes/NetworkContent.cpp (BuildNetworkManager).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"

class TextDownloader : public engine::Behaviour {
public:
    ENGINE_COMPONENT(TextDownloader)

    /// One server of the list, with its port columns as the file writes them.
    struct Server {
        std::string name, address, portText, secondPortText;
        uint16_t port = 0, secondPort = 0;
    };

    std::string startURL;  ///< first address, before fileId
    /// The list's name at the first address, appended to startURL (every object's id() is taken).
    std::string fileId;
    std::string secondURL;                        ///< fallback address
    bool forcesecond = false;                     ///< the first download goes to the fallback
    std::vector<std::string> data;                ///< "address|port|second port" per row built; never cleared
    engine::Ref<engine::Transform> content;       ///< parent of the server rows
    engine::Ref<engine::GameObject> ServerList;   ///< hidden when a server is chosen
    engine::Ref<engine::GameObject> RoomList;     ///< shown when a server is chosen
    engine::Ref<engine::GameObject> rowTemplate;  ///< a server row; it carries a UIServerBrowserSlot
    engine::Coroutine Downloader;                 ///< the download that is running

    void Start() override;
    /// Stops the running download and starts one on the first address (or the fallback).
    void DownloadServerInfo();
    /// The download routine of one address.
    engine::Routine DownloadText(std::string uri);
    /// Entry `index` of data; std::out_of_range outside it.
    std::string GetServerInfo(int index) const;

    /// The servers of a list text, in file order; nullopt when it is not JSON. A row that lacks a
    /// column ends the list there, with a log line.
    static std::optional<std::vector<Server>> ReadServerList(std::string_view text);
    /// A decimal port (blanks around it and a leading sign allowed); false when it does not parse.
    static bool ParsePort(std::string_view text, uint16_t& port);
    /// Points the relay transport at a server and connects, then shows the room list.
    void ChooseServer(const std::string& address, uint16_t port, uint16_t secondPort);

private:
    void BuildRows(const std::vector<Server>& servers);
};
