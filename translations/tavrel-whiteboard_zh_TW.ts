<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en">
<context>
    <name>BoardKeys</name>
    <message>
        <source>eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>pen</source>
        <translation>筆</translation>
    </message>
    <message>
        <source>line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>filled rectangle</source>
        <translation>填充矩形</translation>
    </message>
    <message>
        <source>ellipse</source>
        <translation>橢圓</translation>
    </message>
    <message>
        <source>filled ellipse</source>
        <translation>填充橢圓</translation>
    </message>
    <message>
        <source>arrow</source>
        <translation>箭頭</translation>
    </message>
    <message>
        <source>double arrow</source>
        <translation>雙向箭頭</translation>
    </message>
    <message>
        <source>text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>thinnest line</source>
        <translation>最細的線</translation>
    </message>
    <message>
        <source>second thickness</source>
        <translation>第二種粗細</translation>
    </message>
    <message>
        <source>third thickness</source>
        <translation>第三種粗細</translation>
    </message>
    <message>
        <source>thickest line</source>
        <translation>最粗的線</translation>
    </message>
    <message>
        <source>red</source>
        <translation>紅色</translation>
    </message>
    <message>
        <source>yellow</source>
        <translation>黃色</translation>
    </message>
    <message>
        <source>green</source>
        <translation>綠色</translation>
    </message>
    <message>
        <source>cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>藍色</translation>
    </message>
    <message>
        <source>a white page; again, the frozen screen</source>
        <translation>空白白板；再按一次，回到凍結的螢幕</translation>
    </message>
    <message>
        <source>a black page; again, the frozen screen</source>
        <translation>黑板；再按一次，回到凍結的螢幕</translation>
    </message>
    <message>
        <source>zoom in around the pointer</source>
        <translation>以指標為中心放大</translation>
    </message>
    <message>
        <source>zoom out around the pointer</source>
        <translation>以指標為中心縮小</translation>
    </message>
    <message>
        <source>back to 1x</source>
        <translation>恢復到 1 倍</translation>
    </message>
    <message>
        <source>save the picture, as &quot;存&quot;</source>
        <translation>儲存圖片，同“存”</translation>
    </message>
    <message>
        <source>undo the last stroke</source>
        <translation>撤銷上一筆</translation>
    </message>
    <message>
        <source>redo it</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>copy the picture to the clipboard</source>
        <translation>把圖片複製到剪貼簿</translation>
    </message>
    <message>
        <source>wheel</source>
        <translation>滾輪</translation>
    </message>
    <message>
        <source>zoom in or out around the pointer</source>
        <translation>以指標為中心放大或縮小</translation>
    </message>
    <message>
        <source>middle button</source>
        <translation>中鍵</translation>
    </message>
    <message>
        <source>drag the zoomed picture (also Space held with the left button)</source>
        <translation>拖曳放大的畫面（也可按住空白鍵用左鍵拖曳）</translation>
    </message>
    <message>
        <source>highlighter</source>
        <translation>螢光筆</translation>
    </message>
    <message>
        <source>laser pointer (leaves nothing)</source>
        <translation>雷射筆（不留痕跡）</translation>
    </message>
    <message>
        <source>numbered marks 1, 2, 3 …</source>
        <translation>編號標記 1、2、3 …</translation>
    </message>
    <message>
        <source>spotlight on the pointer, on and off (wheel, + and - size it)</source>
        <translation>指標處的聚光燈，開或關（滾輪、+ 和 - 調大小）</translation>
    </message>
    <message>
        <source>clear the page (one undo step)</source>
        <translation>清空本頁（一步復原）</translation>
    </message>
    <message>
        <source>end whiteboard mode (press twice when the drawing is not saved); the spotlight first</source>
        <translation>結束白板模式（繪圖未儲存時按兩次）；先關閉聚光燈</translation>
    </message>
    <message>
        <source>Shift held</source>
        <translation>按住 Shift</translation>
    </message>
    <message>
        <source>lines and arrows in 15° steps, squares and circles</source>
        <translation>直線和箭頭按 15° 取向，矩形成正方形，橢圓成圓</translation>
    </message>
    <message>
        <source>the next page; past the last one, a new blank page</source>
        <translation>下一頁；最後一頁之後，新的空白頁</translation>
    </message>
    <message>
        <source>the page before</source>
        <translation>上一頁</translation>
    </message>
    <message>
        <source>save every page as one PDF</source>
        <translation>把所有頁面存為一個 PDF</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: tavrel-whiteboard [OPTION]
Tavrel白板: a screen-annotation whiteboard. &quot;开始&quot; freezes the primary screen and lets
you draw over it with the mouse; &quot;存&quot; saves the picture as the next free numbered BMP
file, 0001.bmp to 1000.bmp.

Pictures go into the folder img beside the program when that folder can be made and
written, otherwise into the user&apos;s pictures folder, under Tavrel白板.

One copy runs at a time: a second start hands over to the running one and exits.

Options:
  --toggle         start whiteboard mode in the running copy, or end it (starting a copy
                   when none runs); when the drawing is not saved, the first --toggle
                   shows a note and a second within 3 seconds ends it
  --quit           close the running copy
  --shortcut KEY   the global shortcut that does what --toggle does (default Ctrl+Alt+B;
                   a letter or digit with Ctrl, Alt or Meta, or F1-F24); none: no shortcut.
                   It works on X11. On Wayland no program may grab keys: bind
                   &quot;tavrel-whiteboard --toggle&quot; to a key in the desktop&apos;s keyboard
                   settings (custom shortcuts) instead
  --screen WHICH   the monitor &quot;开始&quot; freezes: primary (the default), pointer (the one
                   under the pointer) or a monitor&apos;s number, 1, 2, …
  --format FORMAT  bmp (the default) or png: the format of the numbered pictures
  --folder DIR     where pictures go (made when missing)
These are kept between runs when chosen in the toolbar&apos;s menu (a right click on its
bare surface), in ~/.config/tavrel/tavrel-whiteboard.conf; given here, they hold for
this run only.
  -h, --help       show this help and exit
  -v, --version    show the version and exit
Qt&apos;s own options (-platform NAME, -display DISPLAY, …) are taken as well.

Keys in whiteboard mode (while the text box is closed):
</source>
        <translation>用法：tavrel-whiteboard [選項]
Tavrel白板：螢幕批註白板。“开始”凍結主螢幕的畫面，讓你用滑鼠在上面畫；
“存”把圖片儲存為下一個空閒編號的 BMP 檔案，0001.bmp 到 1000.bmp。

圖片存入程式旁邊的 img 資料夾（能建立並寫入時），否則存入使用者圖片資料夾下的
Tavrel白板 資料夾。

同一時間只執行一個實例：再次啟動會把命令交給正在執行的實例，然後退出。

選項：
  --toggle         在正在執行的實例中開始白板模式，或結束它（沒有執行的實例時先啟動一個）；
                   繪圖未儲存時，第一次 --toggle 顯示提示，3 秒內的第二次才結束
  --quit           關閉正在執行的實例
  --shortcut KEY   與 --toggle 作用相同的全域快捷鍵（預設 Ctrl+Alt+B；字母或數字須帶
                   Ctrl、Alt 或 Meta，或 F1-F24）；none：不用快捷鍵。
                   它在 X11 上有效。Wayland 不允許程式搶佔按鍵：請在桌面的鍵盤設定
                   （自定義快捷鍵）中把 &quot;tavrel-whiteboard --toggle&quot; 繫結到一個鍵
  --screen WHICH   “开始”凍結哪個顯示器：primary（主螢幕，預設）、pointer（指標所在的
                   顯示器）或顯示器的編號 1、2……
  --format FORMAT  bmp（預設）或 png：編號圖片的格式
  --folder DIR     圖片存放的資料夾（不存在時建立）
在工具欄的選單（右鍵單擊工具欄的空白處）中選擇的這些選項會儲存在
~/.config/tavrel/tavrel-whiteboard.conf 中，下次執行仍然有效；在這裡給出的只對本次執行有效。
  -h, --help       顯示本幫助並退出
  -v, --version    顯示版本並退出
也接受 Qt 自己的選項（-platform NAME、-display DISPLAY……）。

白板模式中的按鍵（文字框關閉時）：
</translation>
    </message>
    <message>
        <source>Try &quot;%1 --help&quot;.</source>
        <translation>請嘗試 &quot;%1 --help&quot;。</translation>
    </message>
    <message>
        <source>unknown argument &quot;%1&quot;</source>
        <translation>未知引數 &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一個值</translation>
    </message>
    <message>
        <source>cannot use &quot;%1&quot; as the shortcut: %2</source>
        <translation>不能把 &quot;%1&quot; 用作快捷鍵：%2</translation>
    </message>
    <message>
        <source>an empty folder name</source>
        <translation>資料夾名為空</translation>
    </message>
    <message>
        <source>  --live           draw over the running screen in the running copy (starting a copy
                   when none runs); again: the pointer and keys pass through to the
                   windows below, the ink stays; again: drawing. Its global shortcut is
                   Ctrl+Alt+H (chosen in the menu). It needs a compositing manager on
                   X11; Esc, &quot;退出&quot; or --toggle ends it (unsaved ink: press twice)
</source>
        <translation>  --live           在正在執行的實例中直接在執行中的螢幕上畫（沒有執行的實例時先啟動一個）；
                   再一次：滑鼠和按鍵穿透到下面的視窗，筆跡保留；再一次：繼續畫。
                   它的全域快速鍵是 Ctrl+Alt+H（可在選單中變更）。在 X11 上需要合成管理器；
                   Esc、“退出”或 --toggle 結束它（筆跡未儲存時：按兩次）
</translation>
    </message>
    <message>
        <source>--toggle, --live and --quit exclude each other</source>
        <translation>--toggle、--live 和 --quit 不能同時使用</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>Saved %1</source>
        <translation>已儲存 %1</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>第 %1 頁 / 共 %2 頁</translation>
    </message>
    <message>
        <source>Writing the PDF…</source>
        <translation>正在寫入 PDF…</translation>
    </message>
</context>
<context>
    <name>DrawingKeeper</name>
    <message>
        <source>The drawing cannot be kept against a crash: %1</source>
        <translation>繪圖無法保留以防程式意外結束：%1</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>.</source>
        <comment>the full stop that ends an error message</comment>
        <translation>。</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>未知錯誤</translation>
    </message>
</context>
<context>
    <name>GlobalShortcut</name>
    <message>
        <source>not a key name (such as Ctrl+Alt+B or F9)</source>
        <translation>不是按鍵名稱（例如 Ctrl+Alt+B 或 F9）</translation>
    </message>
    <message>
        <source>a letter or digit needs Ctrl, Alt or Meta</source>
        <translation>字母或數字須帶 Ctrl、Alt 或 Meta</translation>
    </message>
    <message>
        <source>no X11 display to grab it on</source>
        <translation>沒有可以搶佔它的 X11 顯示</translation>
    </message>
    <message>
        <source>the keyboard has no such key</source>
        <translation>鍵盤上沒有這個鍵</translation>
    </message>
    <message>
        <source>another program holds the key</source>
        <translation>另一個程式佔用了這個鍵</translation>
    </message>
    <message>
        <source>the key must be a letter, a digit or F1-F24</source>
        <translation>按鍵須為字母、數字或 F1-F24</translation>
    </message>
    <message>
        <source>every program uses it (select all, copy, undo, close …)</source>
        <translation>所有程式都用這個鍵（全選、複製、復原、關閉……）</translation>
    </message>
</context>
<context>
    <name>KeptOptions</name>
    <message>
        <source>&quot;%1&quot; is not primary, pointer or a monitor&apos;s number (1, 2, …)</source>
        <translation>&quot;%1&quot; 不是 primary、pointer 或顯示器的編號（1、2……）</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not bmp or png</source>
        <translation>&quot;%1&quot; 不是 bmp 或 png</translation>
    </message>
    <message>
        <source>cannot read %1 (%2); using the default options</source>
        <translation>無法讀取 %1（%2）；使用預設選項</translation>
    </message>
    <message>
        <source>%1 is damaged (kept as %2); using the default options</source>
        <translation>%1 已損壞（保留為 %2）；使用預設選項</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not true or false</source>
        <translation>%1：&quot;%2&quot; 不是 true 或 false</translation>
    </message>
    <message>
        <source>%1: not a place</source>
        <translation>%1：不是一個位置</translation>
    </message>
    <message>
        <source>%1: %2; the defaults are used for these</source>
        <translation>%1：%2；這些項使用預設值</translation>
    </message>
    <message>
        <source>live mode&apos;s shortcut is %1 already</source>
        <translation>%1 已經是即時畫筆的快捷鍵</translation>
    </message>
    <message>
        <source>the shortcut that starts and ends whiteboard mode is %1 already</source>
        <translation>%1 已經是開始和結束白板模式的快捷鍵</translation>
    </message>
</context>
<context>
    <name>KeptPages</name>
    <message>
        <source>Cannot make the folder &quot;%1&quot;</source>
        <translation>無法建立資料夾「%1」</translation>
    </message>
    <message>
        <source>Not enough memory</source>
        <translation>記憶體不足</translation>
    </message>
    <message>
        <source>%1: half-written, skipped</source>
        <translation>%1：未寫完，已略過</translation>
    </message>
    <message>
        <source>the picture under the drawing is missing, skipped</source>
        <translation>繪圖下方的圖片遺失，已略過</translation>
    </message>
    <message>
        <source>damaged (%1), skipped</source>
        <translation>已損毀（%1），已略過</translation>
    </message>
    <message>
        <source>damaged (its description is missing or wrong), skipped</source>
        <translation>已損毀（其說明遺失或有誤），已略過</translation>
    </message>
    <message>
        <source>the picture under the drawing is damaged (%1), skipped</source>
        <translation>繪圖下方的圖片已損毀（%1），已略過</translation>
    </message>
    <message>
        <source>the picture under the drawing has another size, skipped</source>
        <translation>繪圖下方的圖片大小不同，已略過</translation>
    </message>
    <message>
        <source>%1: no drawing over it, skipped</source>
        <translation>%1：上方沒有繪圖，已略過</translation>
    </message>
</context>
<context>
    <name>KeyCommands</name>
    <message>
        <source>Press again to end; the unsaved drawing will be dropped</source>
        <translation>再按一次退出，未儲存的標註將丟棄</translation>
    </message>
    <message>
        <source>Press again to close; the unsaved drawing will be dropped</source>
        <translation>再按一次關閉，未儲存的標註將丟棄</translation>
    </message>
</context>
<context>
    <name>LostDrawing</name>
    <message>
        <source>The program ended last time without saving its drawing. It is saved now in the folder &quot;%1&quot;:</source>
        <translation>程式上次結束時沒有儲存繪圖。現已儲存到資料夾「%1」：</translation>
    </message>
    <message>
        <source>Some kept files could not be read and were skipped; the program&apos;s standard error names them.</source>
        <translation>有些保存的檔案無法讀取，已略過；程式的標準錯誤輸出列出了它們。</translation>
    </message>
</context>
<context>
    <name>NumberedPictures</name>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>無法建立檔案“%1”。%2</translation>
    </message>
    <message>
        <source>A picture of %1 bits per pixel cannot be saved as a %2 file (1, 4, 8, 16, 24 and 32 bits can)</source>
        <translation>每畫素 %1 位的圖片不能儲存為 %2 檔案（1、4、8、16、24 和 32 位可以）</translation>
    </message>
    <message>
        <source>Out of system resources</source>
        <translation>系統資源不足</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>寫入資料流出錯</translation>
    </message>
    <message>
        <source>All 1000 picture numbers are taken in the folder &quot;%1&quot; (%2 to %3); the picture was not saved</source>
        <translation>資料夾“%1”中的 1000 個圖片編號（%2 到 %3）都已被佔用；圖片沒有儲存</translation>
    </message>
</context>
<context>
    <name>OptionsMenu</name>
    <message>
        <source>The shortcut %1 is not available (%2): use &quot;tavrel-whiteboard --toggle&quot; or another key (--shortcut).</source>
        <translation>快捷鍵 %1 不可用（%2）：請使用 &quot;tavrel-whiteboard --toggle&quot; 或另一個鍵（--shortcut）。</translation>
    </message>
    <message>
        <source>not a key</source>
        <translation>不是按鍵</translation>
    </message>
    <message>
        <source>White page (W)</source>
        <translation>空白白板 (W)</translation>
    </message>
    <message>
        <source>Black page (K)</source>
        <translation>黑板 (K)</translation>
    </message>
    <message>
        <source>Screen to freeze</source>
        <translation>凍結哪個螢幕</translation>
    </message>
    <message>
        <source>Primary screen</source>
        <translation>主螢幕</translation>
    </message>
    <message>
        <source>Screen under the pointer</source>
        <translation>指標所在的螢幕</translation>
    </message>
    <message>
        <source>Screen %1 (%2×%3)</source>
        <translation>螢幕 %1 (%2×%3)</translation>
    </message>
    <message>
        <source>Picture format</source>
        <translation>圖片格式</translation>
    </message>
    <message>
        <source>Save to…</source>
        <translation>儲存到…</translation>
    </message>
    <message>
        <source>Open the pictures folder</source>
        <translation>開啟圖片資料夾</translation>
    </message>
    <message>
        <source>Stay on top</source>
        <translation>置頂</translation>
    </message>
    <message>
        <source>Shortcut…</source>
        <translation>快捷鍵…</translation>
    </message>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>About Tavrel白板</source>
        <translation>關於 Tavrel白板</translation>
    </message>
    <message>
        <source>Tavrel白板 %1
Freezes the screen, lets you annotate it and saves the picture.</source>
        <translation>Tavrel白板 %1
凍結螢幕，在上面批註並儲存圖片。</translation>
    </message>
    <message>
        <source>Save pictures to</source>
        <translation>圖片儲存到</translation>
    </message>
    <message>
        <source>No file manager could open &quot;%1&quot;.</source>
        <translation>沒有檔案管理器能開啟“%1”。</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>快捷鍵</translation>
    </message>
    <message>
        <source>No shortcut</source>
        <translation>不用快捷鍵</translation>
    </message>
    <message>
        <source>The global shortcut that starts or ends whiteboard mode (press the keys; Enter keeps them, Esc cancels):</source>
        <translation>開始或結束白板模式的全域快速鍵（按下按鍵；Enter 確定，Esc 取消）：</translation>
    </message>
    <message>
        <source>%1 cannot be the shortcut: %2.</source>
        <translation>%1 不能作為快速鍵：%2。</translation>
    </message>
    <message>
        <source>No key</source>
        <translation>沒有按鍵</translation>
    </message>
    <message>
        <source>The live mode shortcut %1 is not available (%2): use &quot;tavrel-whiteboard --live&quot; or another key.</source>
        <translation>即時畫筆的快速鍵 %1 無法使用（%2）：請使用 “tavrel-whiteboard --live” 或換一個按鍵。</translation>
    </message>
    <message>
        <source>Draw on the live screen</source>
        <translation>即時畫筆</translation>
    </message>
    <message>
        <source>Live mode shortcut…</source>
        <translation>即時畫筆快速鍵…</translation>
    </message>
    <message>
        <source>Presenter tools</source>
        <translation>簡報工具</translation>
    </message>
    <message>
        <source>Highlighter</source>
        <translation>螢光筆</translation>
    </message>
    <message>
        <source>A broad translucent marker: what is under it stays readable</source>
        <translation>寬而半透明的標記筆：下面的內容依然清晰可讀</translation>
    </message>
    <message>
        <source>Laser pointer</source>
        <translation>雷射筆</translation>
    </message>
    <message>
        <source>A bright dot with a fading trail; it leaves nothing on the page</source>
        <translation>亮點和漸隱的軌跡；不在頁面上留下任何東西</translation>
    </message>
    <message>
        <source>Numbered marks</source>
        <translation>編號標記</translation>
    </message>
    <message>
        <source>Each click places the next number; undo takes the last</source>
        <translation>每次按一下放置下一個編號；復原去掉最後一個</translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation>聚光燈</translation>
    </message>
    <message>
        <source>Dims all but a circle around the pointer; the wheel sizes it, Esc turns it off</source>
        <translation>除指標周圍的圓圈外全部調暗；滾輪調大小，Esc 關閉</translation>
    </message>
    <message>
        <source>Clear the page</source>
        <translation>清空本頁</translation>
    </message>
    <message>
        <source>Every stroke of the page shown goes, as one undo step</source>
        <translation>清除目前頁面的所有筆畫，作為一步復原</translation>
    </message>
    <message>
        <source>Big buttons</source>
        <translation>大按鈕</translation>
    </message>
    <message>
        <source>Save all pages as PDF</source>
        <translation>全部存為PDF</translation>
    </message>
</context>
<context>
    <name>PortalScreenCapture</name>
    <message>
        <source>No screenshot portal answers on the session bus, so the screen cannot be read on this desktop. Install xdg-desktop-portal with the back end for the desktop (xdg-desktop-portal-gnome, xdg-desktop-portal-kde, or xdg-desktop-portal-wlr with xdg-desktop-portal-gtk) and log in again</source>
        <translation>會話總線上沒有截圖門戶（portal）應答，因此在這個桌面上無法讀取螢幕。請安裝 xdg-desktop-portal 及適合這個桌面的後端（xdg-desktop-portal-gnome、xdg-desktop-portal-kde，或 xdg-desktop-portal-wlr 加 xdg-desktop-portal-gtk），然後重新登入</translation>
    </message>
    <message>
        <source>The screenshot portal gave no picture file (&quot;%1&quot;)</source>
        <translation>截圖門戶沒有給出圖片檔案（&quot;%1&quot;）</translation>
    </message>
    <message>
        <source>The screenshot file &quot;%1&quot; could not be read</source>
        <translation>無法讀取截圖檔案“%1”</translation>
    </message>
    <message>
        <source>The desktop does not let this program take screenshots: the question &quot;Allow Applications to Take Screenshots?&quot; was answered with Deny, and the desktop keeps that answer. To be asked again, run this command in a terminal, then press &quot;开始&quot; and choose Allow:
%1</source>
        <translation>桌面不允許本程式截圖：“是否允許應用程式截圖？”（Allow Applications to Take Screenshots?）這個問題的回答是“拒絕”（Deny），桌面記住了這個回答。要再次被詢問，請在終端中執行下面的命令，然後按“开始”並選擇“允許”（Allow）：
%1</translation>
    </message>
    <message>
        <source>KDE&apos;s screenshot portal took no screenshot. It writes each screenshot into the Pictures folder first (%1): check that this folder exists and can be written, then try again</source>
        <translation>KDE 的截圖門戶沒有截圖。它先把每張截圖寫入圖片資料夾（%1）：請檢查這個資料夾存在並且可以寫入，然後再試一次</translation>
    </message>
    <message>
        <source>GNOME took no screenshot. If it asked &quot;Allow Applications to Take Screenshots?&quot; and no one answered, press &quot;开始&quot; again and choose Allow. If the answer was Deny, run this command in a terminal to be asked again:
%1</source>
        <translation>GNOME 沒有截圖。如果它問了“是否允許應用程式截圖？”（Allow Applications to Take Screenshots?）而沒有人回答，請再按“开始”並選擇“允許”（Allow）。如果回答是“拒絕”（Deny），請在終端中執行下面的命令以再次被詢問：
%1</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot portal took no screenshot (it refused, or its back end failed). Check that the portal&apos;s back end for this desktop is installed and running, and that screenshots are allowed for this program</source>
        <translation>桌面的截圖門戶沒有截圖（它拒絕了，或者它的後端出錯）。請檢查這個桌面的門戶後端已安裝並在執行，並且允許本程式截圖</translation>
    </message>
    <message>
        <source>The desktop asked again whether this program may take screenshots. Press &quot;开始&quot; again and choose Allow</source>
        <translation>桌面再次詢問是否允許本程式截圖。請再按“开始”並選擇“允許”（Allow）</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot portal could not be asked (%1)</source>
        <translation>無法向桌面的截圖門戶發出請求（%1）</translation>
    </message>
    <message>
        <source>The desktop&apos;s screenshot portal did not answer within %1 seconds.</source>
        <translation>桌面的截圖門戶在 %1 秒內沒有應答。</translation>
    </message>
    <message>
        <source> Check that its back end for this desktop is running</source>
        <translation>請檢查這個桌面的門戶後端正在執行</translation>
    </message>
    <message>
        <source> If the desktop asked whether this program may take screenshots, press &quot;开始&quot; again and choose Allow</source>
        <translation>如果桌面詢問了是否允許本程式截圖，請再按“开始”並選擇“允許”（Allow）</translation>
    </message>
    <message>
        <source>The screenshot was cancelled: the desktop&apos;s question whether this program may take screenshots was closed without Allow. Press &quot;开始&quot; again and choose Allow</source>
        <translation>截圖被取消：桌面詢問是否允許本程式截圖的對話方塊沒有選擇“允許”（Allow）就關閉了。請再按“开始”並選擇“允許”</translation>
    </message>
    <message>
        <source>The screenshot is %1 x %2 pixels, which does not fit the desktop of %3 x %4 pixels</source>
        <translation>截圖為 %1 x %2 畫素，與 %3 x %4 畫素的桌面不符</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>the disk is full</source>
        <translation>磁碟已滿</translation>
    </message>
</context>
<context>
    <name>ScreenCapture</name>
    <message>
        <source>No screen to capture</source>
        <translation>沒有可擷取的螢幕</translation>
    </message>
    <message>
        <source>Out of system resources</source>
        <translation>系統資源不足</translation>
    </message>
</context>
<context>
    <name>WhiteboardMode</name>
    <message>
        <source>No screen to capture</source>
        <translation>沒有可擷取的螢幕</translation>
    </message>
    <message>
        <source>Live mode needs a compositing manager to show the ink over the running screen, and none runs on this desktop. Start one (for example picom) or use whiteboard mode (&quot;开始&quot;).</source>
        <translation>即時畫筆需要合成管理器才能把筆跡顯示在執行中的螢幕上，而這個桌面上沒有執行合成管理器。請啟動一個（例如 picom），或使用白板模式（“开始”）。</translation>
    </message>
    <message>
        <source>Closing once the PDF is written…</source>
        <translation>寫完 PDF 後關閉…</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>no running copy to quit</source>
        <translation>沒有正在執行的實例可以關閉</translation>
    </message>
</context>
</TS>
