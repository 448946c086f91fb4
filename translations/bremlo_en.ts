<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="nb_NO">
    <context>
        <name>Bremlo</name>
        <message>
            <source>Språket programmet bruker fra neste start</source>
            <translation>The language the program uses from the next start</translation>
        </message>
        <message>
            <source>Språket byttes ved neste start.</source>
            <translation>The language changes at the next start.</translation>
        </message>
        <message>
            <source>--language tar en eller nb</source>
            <translation>--language takes en or nb</translation>
        </message>
    </context>
</TS>
