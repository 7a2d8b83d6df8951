import { Inflate, strFromU8, strToU8, unzipSync, zipSync } from "fflate";

Object.assign(window, { fflate: { Inflate, strFromU8, strToU8, unzipSync, zipSync } });
